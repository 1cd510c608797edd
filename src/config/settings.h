#pragma once

// Typed accessors of Mivo.ini, served from the key table (settingsTable.h):
// one getter per key and one setter per key the program writes. Getters never
// throw: a missing key reads as its default; a malformed value is logged once
// (Mivo.log) and reads as its default, a number outside its range as the
// nearest end. The file is read again only when it changed on disk (IniFile).
// Setters throw SettingsWriteError on a failed write; setters of the values
// held in DisplaySettings update that copy as well.

#include "config/colors.h"
#include "config/settingsTable.h"

#include <QString>

namespace mivo::settings {

// Any key of the table, by its type (the named accessors below are these).
bool ReadBool(Key key);
int ReadInt(Key key); // Int, Counter and DailyCount keys
Color ReadColor(Key key);
QString ReadText(Key key); // Text and Folder keys
void WriteBool(Key key, bool value);
int WriteInt(Key key, int value); // returns the value stored: clamped to the range
void WriteColor(Key key, Color value);
void WriteText(Key key, const QString& value);

// Pass phrases of the keyed stores (section "Security"); a site may change
// them for its own data.
QString StoreKey(); // dictionaries, history, learned words, vocabulary
QString SoundKey(); // sound and drill stores

// [Settings] url: the vendor's site linked from the page of a word not found.
QString VendorUrl();
// [Settings] ServiceUrl: the vendor's web service.
QString ServiceUrl();
// [Settings] TranslateApiUrl: base of the translation API (scheme, host, port,
// optionally a path prefix).
QString TranslateApiUrl();
// [Settings] TranslateApiKey: the API key; empty (the default) turns the API off.
QString TranslateApiKey();

// The build stamp written to Build at every start.
QString BuildStamp();

// --- Lookup and display ---
int AutoTotal(); // suggestions listed while typing (2..999)
void SetAutoTotal(int value);
int FuzzyTotal(); // limit of wildcard and exhaustive searches (0..32000); 0 = no limit
void SetFuzzyTotal(int value);
int FontSize();             // definition page text size, percent (50..300)
int SetFontSize(int value); // returns the value stored
int FormAlpha();            // input box transparency, percent (0..90)
void SetFormAlpha(int value);
int FormDescAlpha(); // definition window transparency, percent (0..90)
void SetFormDescAlpha(int value);
bool UseGoogleTranslate();
void SetUseGoogleTranslate(bool value);
bool ShowInfoPanel();
void SetShowInfoPanel(bool value);
int ScrollHeight(); // anything but decimal digits reads as the default
QString Theme();
Color MeaningColor();
void SetMeaningColor(Color value);
Color ExampleColor();
void SetExampleColor(Color value);
Color MeaningExampleColor();
void SetMeaningExampleColor(Color value);
bool MeaningBold();
void SetMeaningBold(bool value);
bool ExampleBold();
void SetExampleBold(bool value);
bool MeaningExampleBold();
void SetMeaningExampleBold(bool value);
bool MultiDisplayWord();
void SetMultiDisplayWord(bool value);
int MultiSearchTimeBetween(); // seconds between words of "read all" (1..60)
void SetMultiSearchTimeBetween(int value);

// --- Quick lookup ---
bool HotKeyEnabled();
bool GoogleTranslateEnabled();
void SetGoogleTranslateEnabled(bool value);
bool DoubleClickEnabled();
void SetDoubleClickEnabled(bool value);
bool DoubleCtrlEnabled();
void SetDoubleCtrlEnabled(bool value);
bool CtrlRightMouseEnabled();
void SetCtrlRightMouseEnabled(bool value);
bool QuickRead();
void SetQuickRead(bool value);
int KeyToggle(); // 0 none, 1 Shift twice, 2 F9 (read within 0..2)
void SetKeyToggle(int value);
int MivoToggle(); // 0 none, 3 Alt+Space, 4 F10 (read within 0..4)
void SetMivoToggle(int value);
int MiniTranslateToggle(); // 0 none, 5 Ctrl+`, 6 Alt+F9 (read within 0..6)
void SetMiniTranslateToggle(int value);
bool MiniTranslate();
void SetMiniTranslate(bool value);
bool MainTopMost();
void SetMainTopMost(bool value);
bool ShowInput();
bool AutoCloseEnabled();
void SetAutoCloseEnabled(bool value);
bool GoogleAutoCloseEnabled();
void SetGoogleAutoCloseEnabled(bool value);
bool MultiSearchAutoCloseEnabled();
void SetMultiSearchAutoCloseEnabled(bool value);
bool QuickViewAutoCloseEnabled();
void SetQuickViewAutoCloseEnabled(bool value);
bool ShowMeaning();
void SetShowMeaning(bool value);
bool ShowSource();
void SetShowSource(bool value);
int QuickViewTop(); // -32768..32767, as QuickViewLeft
void SetQuickViewTop(int value);
int QuickViewLeft();
void SetQuickViewLeft(int value);
int QuickViewWidth(); // 100..32767, as QuickViewHeight
void SetQuickViewWidth(int value);
int QuickViewHeight();
void SetQuickViewHeight(int value);

// --- Speech, pronunciation and learning ---
bool AutoPronounce();
void SetAutoPronounce(bool value);
bool SoundLoop();
void SetSoundLoop(bool value);
bool AutoRead();
void SetAutoRead(bool value);
bool LoopRead();
void SetLoopRead(bool value);
bool HighlightRead();
void SetHighlightRead(bool value);
// Voice01..Voice03: the voice chosen for slot 1..3 (other slots: empty,
// never written).
QString Voice(int slot);
void SetVoice(int slot, const QString& value);
bool PravoRightAway();
void SetPravoRightAway(bool value);
bool ForceDisplayMiniTranslate();
void SetForceDisplayMiniTranslate(bool value);
int TotalLearned();              // anything but decimal digits reads as 0 (default)
void SetTotalLearned(int value); // writes only counts above 0
// Machine translations done today: the stored "count|yyyy-MM-dd" gives the count
// only when the date is today's; every other form reads as 0.
int GoogleWords();
void SetGoogleWords(int count); // stores count|today
QString FavSongs();
void SetFavSongs(const QString& value);

// --- Start-up, storage and bookkeeping ---
QString DataDir();                     // raw value; the program folder when absent
void SetDataDir(const QString& value); // raw write; see SetDataDirectory
bool AutoStart();
void SetAutoStart(bool value);
bool OptimizedMode();
void SetOptimizedMode(bool value);
bool FirstTime();
void SetFirstTime(bool value);
QString Build();
void SetBuild(const QString& value);
bool IsTopMost(); // written only; false when absent
void SetIsTopMost(bool value);
QString Accent();
void SetAccent(const QString& value);
bool SoundOffline(); // written only; false when absent
void SetSoundOffline(bool value);
bool ShowHelp(); // written only; true when absent
void SetShowHelp(bool value);
QString GrammarUnit();
void SetGrammarUnit(const QString& value);

// Values read once at start-up and held in memory; defaults from the table.
struct DisplaySettings
{
    int formAlpha = DefaultInt(Key::FormAlpha);
    int googleWords = DefaultInt(Key::GoogleWords);
    int fontSize = DefaultInt(Key::FontSize);
    Color meaningColor = DefaultColor(Key::MeaningColor);
    Color exampleColor = DefaultColor(Key::ExampleColor);
    Color meaningExampleColor = DefaultColor(Key::MeaningExampleColor);
    bool meaningBold = DefaultBool(Key::MeaningBold);
    bool exampleBold = DefaultBool(Key::ExampleBold);
    bool meaningExampleBold = DefaultBool(Key::MeaningExampleBold);
    bool autoCloseEnabled = DefaultBool(Key::AutoCloseEnabled);
    bool googleAutoCloseEnabled = DefaultBool(Key::GoogleAutoCloseEnabled);
    bool multiSearchAutoCloseEnabled = DefaultBool(Key::MultiSearchAutoCloseEnabled);
    bool quickViewAutoCloseEnabled = DefaultBool(Key::QuickViewAutoCloseEnabled);
    bool highlightRead = DefaultBool(Key::HighlightRead);
    bool mainTopMost = DefaultBool(Key::MainTopMost);
    bool showSource = DefaultBool(Key::ShowSource);
    bool showMeaning = DefaultBool(Key::ShowMeaning);
    QString url = DefaultText(Key::VendorUrl);
};

// Reads the copy from the file (never throws, as every getter).
void LoadDisplaySettings();
// The held copy; table defaults until LoadDisplaySettings runs. Callers may
// adjust it for the running session without touching the file.
DisplaySettings& Display();

} // namespace mivo::settings
