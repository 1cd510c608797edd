/*
 * Reads the display settings through their accessors into a local DisplaySettings, then copies
 * that over the held process-wide copy in one assignment. If any accessor throws, Display() keeps
 * its previous values.
 */
#include "config/settings.h"

namespace mivo::settings {

void LoadDisplaySettings()
{
    DisplaySettings loaded;
    loaded.formAlpha = FormAlpha();
    loaded.googleWords = GoogleWords();
    loaded.fontSize = FontSize();
    loaded.meaningColor = MeaningColor();
    loaded.exampleColor = ExampleColor();
    loaded.meaningExampleColor = MeaningExampleColor();
    loaded.meaningBold = MeaningBold();
    loaded.exampleBold = ExampleBold();
    loaded.meaningExampleBold = MeaningExampleBold();
    loaded.autoCloseEnabled = AutoCloseEnabled();
    loaded.googleAutoCloseEnabled = GoogleAutoCloseEnabled();
    loaded.multiSearchAutoCloseEnabled = MultiSearchAutoCloseEnabled();
    loaded.quickViewAutoCloseEnabled = QuickViewAutoCloseEnabled();
    loaded.highlightRead = HighlightRead();
    loaded.mainTopMost = MainTopMost();
    loaded.showSource = ShowSource();
    loaded.showMeaning = ShowMeaning();
    loaded.url = VendorUrl();
    Display() = loaded;
}

DisplaySettings& Display()
{
    // Default-constructed on the first call and stays so until LoadDisplaySettings fills it.
    // Callers get a reference and may change it in place.
    static DisplaySettings held;
    return held;
}

} // namespace mivo::settings
