#pragma once

#include "config/dictionaryNames.h"
#include "net/vendorService.h"
#include "store/nodeRec.h"

#include <QString>

namespace mivo {

// Everything a definition window knows that its pages show, copied into one
// plain value so that composing a page needs no window. Whatever can be read
// from the stores (learned state, which dictionaries hold a word, word
// families) is read by the composer itself.
struct PageContext
{
    TNodeRec entry{};          // the window's current entry
    QString inputText{};       // the text of the window's own input box
    QString selection = kAuto; // the main window's dictionary choice
    QString originalWord{};    // what the user looked up before a variant was found
    int learnedTotal = 0;      // learned words in all dictionaries
    bool secondaryWindow =
        false;               // the pop-up window opened from links: no sound, no vocabulary link
    bool resultList = false; // the page is a list of results, not one entry
    bool loadThroughFile = false; // set by dictionary links; the loader saves the page first

    // Settings as the window holds them.
    bool showInfoPanel = true;
    bool autoPronounce = false;
    bool soundLoop = true;
    int multiSearchTimeBetween = 3; // seconds between the words of "read all"

    QString themeFolder{}; // program folder + "themes/" + Theme, without a trailing '/'
    VendorService vendor{QString(), QString()}; // the vendor's site and service

    // Audio and drill state the window owns.
    qint64 lastPlaybackLength = 0; // milliseconds of the last playback; 0 when none played
    bool inDrillProgram = false;   // the headword is already in the drill program

    // Fills the settings above, the vendor addresses and the theme folder from
    // Mivo.ini and the program folder. The window state stays as it is.
    void loadSettings();
};

} // namespace mivo
