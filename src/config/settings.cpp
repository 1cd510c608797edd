#include "config/settings.h"

#include "config/preferences.h"
#include "config/programFolder.h"

#include <QDate>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace mivo::settings {

namespace {

QString today()
{
    return QDate::currentDate().toString(u"yyyy-MM-dd"_s);
}

// Counters that tolerate hand edits: anything but plain digits gives fallback.
int digitsOr(const QString& text, int fallback)
{
    return IsDecimalNumber(text) ? text.toInt() : fallback;
}

QString voiceKey(int slot)
{
    return u"Voice0"_s + QString::number(slot);
}

} // namespace

QString StoreKey()
{
    return ReadSetting(u"Security"_s, u"StoreKey"_s, u"Mivo-Dict-Store-2019"_s);
}

QString SoundKey()
{
    return ReadSetting(u"Security"_s, u"SoundKey"_s, u"Mivo-Sound-Store-019"_s);
}

QString VendorUrl()
{
    return ReadSetting(u"Settings"_s, u"url"_s, u"https://www.mivo.example/"_s);
}

QString BuildStamp()
{
    return u"20190914000000"_s;
}

int ScrollHeight()
{
    return digitsOr(ReadPreference(u"ScrollHeight"_s, u"139"_s), 139);
}

int TotalLearned()
{
    return digitsOr(ReadPreference(u"TotalLearned"_s, u"0"_s), 0);
}

void SetTotalLearned(int value)
{
    if (value > 0)
        WriteIntPreference(u"TotalLearned"_s, value);
}

int GoogleWords()
{
    const QString value = ReadPreference(u"GoogleWords"_s, u"0"_s);
    if (!value.contains(u'|'))
        return 0;
    const QStringList fields = value.split(u'|');
    if (fields.size() != 2 || fields.at(1) != today())
        return 0;
    return digitsOr(fields.at(0), 0);
}

void SetGoogleWords(int count)
{
    WritePreference(u"GoogleWords"_s, QString::number(count) + u'|' + today());
    Display().googleWords = count;
}

QString Voice(int slot)
{
    return ReadPreference(voiceKey(slot), QString());
}

void SetVoice(int slot, const QString& value)
{
    WritePreference(voiceKey(slot), value);
}

QString DataDir()
{
    return ReadPreference(u"DataDir"_s, ProgramFolder());
}

void SetDataDir(const QString& value)
{
    WritePreference(u"DataDir"_s, value);
}

int AutoTotal()
{
    return ReadInt16Preference(u"AutoTotal"_s, 30);
}

void SetAutoTotal(int value)
{
    WriteIntPreference(u"AutoTotal"_s, value);
}

int FuzzyTotal()
{
    return ReadInt16Preference(u"FuzzyTotal"_s, 20);
}

void SetFuzzyTotal(int value)
{
    WriteIntPreference(u"FuzzyTotal"_s, value);
}

int FontSize()
{
    return ReadInt16Preference(u"FontSize"_s, 100);
}

void SetFontSize(int value)
{
    WriteIntPreference(u"FontSize"_s, value);
    Display().fontSize = value;
}

int FormAlpha()
{
    return ReadInt8Preference(u"FormAlpha"_s, 10);
}

void SetFormAlpha(int value)
{
    WriteIntPreference(u"FormAlpha"_s, value);
    Display().formAlpha = value;
}

int FormDescAlpha()
{
    return ReadInt8Preference(u"FormDescAlpha"_s, 0);
}

void SetFormDescAlpha(int value)
{
    WriteIntPreference(u"FormDescAlpha"_s, value);
}

int MultiSearchTimeBetween()
{
    return ReadInt8Preference(u"MultiSearchTimeBetween"_s, 3);
}

void SetMultiSearchTimeBetween(int value)
{
    WriteIntPreference(u"MultiSearchTimeBetween"_s, value);
}

int KeyToggle()
{
    return ReadIntPreference(u"KeyToggle"_s, 0);
}

void SetKeyToggle(int value)
{
    WriteIntPreference(u"KeyToggle"_s, value);
}

int MivoToggle()
{
    return ReadIntPreference(u"MivoToggle"_s, 3);
}

void SetMivoToggle(int value)
{
    WriteIntPreference(u"MivoToggle"_s, value);
}

int MiniTranslateToggle()
{
    return ReadIntPreference(u"MiniTranslateToggle"_s, 0);
}

void SetMiniTranslateToggle(int value)
{
    WriteIntPreference(u"MiniTranslateToggle"_s, value);
}

int QuickViewTop()
{
    return ReadIntPreference(u"QuickViewTop"_s, 40);
}

void SetQuickViewTop(int value)
{
    WriteIntPreference(u"QuickViewTop"_s, value);
}

int QuickViewLeft()
{
    return ReadIntPreference(u"QuickViewLeft"_s, 70);
}

void SetQuickViewLeft(int value)
{
    WriteIntPreference(u"QuickViewLeft"_s, value);
}

int QuickViewWidth()
{
    return ReadInt16Preference(u"QuickViewWidth"_s, 485);
}

void SetQuickViewWidth(int value)
{
    WriteIntPreference(u"QuickViewWidth"_s, value);
}

int QuickViewHeight()
{
    return ReadInt16Preference(u"QuickViewHeight"_s, 300);
}

void SetQuickViewHeight(int value)
{
    WriteIntPreference(u"QuickViewHeight"_s, value);
}

bool UseGoogleTranslate()
{
    return ReadBoolPreference(u"UseGoogleTranslate"_s, true);
}

void SetUseGoogleTranslate(bool value)
{
    WriteBoolPreference(u"UseGoogleTranslate"_s, value);
}

bool ShowInfoPanel()
{
    return ReadBoolPreference(u"ShowInfoPanel"_s, true);
}

void SetShowInfoPanel(bool value)
{
    WriteBoolPreference(u"ShowInfoPanel"_s, value);
}

bool MeaningBold()
{
    return ReadBoolPreference(u"MeaningBold"_s, false);
}

void SetMeaningBold(bool value)
{
    WriteBoolPreference(u"MeaningBold"_s, value);
    Display().meaningBold = value;
}

bool ExampleBold()
{
    return ReadBoolPreference(u"ExampleBold"_s, false);
}

void SetExampleBold(bool value)
{
    WriteBoolPreference(u"ExampleBold"_s, value);
    Display().exampleBold = value;
}

bool MeaningExampleBold()
{
    return ReadBoolPreference(u"MeaningExampleBold"_s, false);
}

void SetMeaningExampleBold(bool value)
{
    WriteBoolPreference(u"MeaningExampleBold"_s, value);
    Display().meaningExampleBold = value;
}

bool MultiDisplayWord()
{
    return ReadBoolPreference(u"MultiDisplayWord"_s, true);
}

void SetMultiDisplayWord(bool value)
{
    WriteBoolPreference(u"MultiDisplayWord"_s, value);
}

bool HotKeyEnabled()
{
    return ReadBoolPreference(u"HotKeyEnabled"_s, true);
}

bool GoogleTranslateEnabled()
{
    return ReadBoolPreference(u"GoogleTranslateEnabled"_s, false);
}

void SetGoogleTranslateEnabled(bool value)
{
    WriteBoolPreference(u"GoogleTranslateEnabled"_s, value);
}

bool DoubleClickEnabled()
{
    return ReadBoolPreference(u"DoubleClickEnabled"_s, false);
}

void SetDoubleClickEnabled(bool value)
{
    WriteBoolPreference(u"DoubleClickEnabled"_s, value);
}

bool DoubleCtrlEnabled()
{
    return ReadBoolPreference(u"DoubleCtrlEnabled"_s, true);
}

void SetDoubleCtrlEnabled(bool value)
{
    WriteBoolPreference(u"DoubleCtrlEnabled"_s, value);
}

bool CtrlRightMouseEnabled()
{
    return ReadBoolPreference(u"CtrlRightMouseEnabled"_s, true);
}

void SetCtrlRightMouseEnabled(bool value)
{
    WriteBoolPreference(u"CtrlRightMouseEnabled"_s, value);
}

bool QuickRead()
{
    return ReadBoolPreference(u"QuickRead"_s, false);
}

void SetQuickRead(bool value)
{
    WriteBoolPreference(u"QuickRead"_s, value);
}

bool MiniTranslate()
{
    return ReadBoolPreference(u"MiniTranslate"_s, false);
}

void SetMiniTranslate(bool value)
{
    WriteBoolPreference(u"MiniTranslate"_s, value);
}

bool MainTopMost()
{
    return ReadBoolPreference(u"MainTopMost"_s, false);
}

void SetMainTopMost(bool value)
{
    WriteBoolPreference(u"MainTopMost"_s, value);
    Display().mainTopMost = value;
}

bool ShowInput()
{
    return ReadBoolPreference(u"ShowInput"_s, false);
}

bool AutoCloseEnabled()
{
    return ReadBoolPreference(u"AutoCloseEnabled"_s, true);
}

void SetAutoCloseEnabled(bool value)
{
    WriteBoolPreference(u"AutoCloseEnabled"_s, value);
    Display().autoCloseEnabled = value;
}

bool GoogleAutoCloseEnabled()
{
    return ReadBoolPreference(u"GoogleAutoCloseEnabled"_s, true);
}

void SetGoogleAutoCloseEnabled(bool value)
{
    WriteBoolPreference(u"GoogleAutoCloseEnabled"_s, value);
    Display().googleAutoCloseEnabled = value;
}

bool MultiSearchAutoCloseEnabled()
{
    return ReadBoolPreference(u"MultiSearchAutoCloseEnabled"_s, false);
}

void SetMultiSearchAutoCloseEnabled(bool value)
{
    WriteBoolPreference(u"MultiSearchAutoCloseEnabled"_s, value);
    Display().multiSearchAutoCloseEnabled = value;
}

bool QuickViewAutoCloseEnabled()
{
    return ReadBoolPreference(u"QuickViewAutoCloseEnabled"_s, true);
}

void SetQuickViewAutoCloseEnabled(bool value)
{
    WriteBoolPreference(u"QuickViewAutoCloseEnabled"_s, value);
    Display().quickViewAutoCloseEnabled = value;
}

bool ShowMeaning()
{
    return ReadBoolPreference(u"ShowMeaning"_s, true);
}

void SetShowMeaning(bool value)
{
    WriteBoolPreference(u"ShowMeaning"_s, value);
    Display().showMeaning = value;
}

bool ShowSource()
{
    return ReadBoolPreference(u"ShowSource"_s, true);
}

void SetShowSource(bool value)
{
    WriteBoolPreference(u"ShowSource"_s, value);
    Display().showSource = value;
}

bool AutoPronounce()
{
    return ReadBoolPreference(u"AutoPronounce"_s, false);
}

void SetAutoPronounce(bool value)
{
    WriteBoolPreference(u"AutoPronounce"_s, value);
}

bool SoundLoop()
{
    return ReadBoolPreference(u"SoundLoop"_s, true);
}

void SetSoundLoop(bool value)
{
    WriteBoolPreference(u"SoundLoop"_s, value);
}

bool AutoRead()
{
    return ReadBoolPreference(u"AutoRead"_s, false);
}

void SetAutoRead(bool value)
{
    WriteBoolPreference(u"AutoRead"_s, value);
}

bool LoopRead()
{
    return ReadBoolPreference(u"LoopRead"_s, false);
}

void SetLoopRead(bool value)
{
    WriteBoolPreference(u"LoopRead"_s, value);
}

bool HighlightRead()
{
    return ReadBoolPreference(u"HighlightRead"_s, true);
}

void SetHighlightRead(bool value)
{
    WriteBoolPreference(u"HighlightRead"_s, value);
    Display().highlightRead = value;
}

bool PravoRightAway()
{
    return ReadBoolPreference(u"PravoRightAway"_s, true);
}

void SetPravoRightAway(bool value)
{
    WriteBoolPreference(u"PravoRightAway"_s, value);
}

bool ForceDisplayMiniTranslate()
{
    return ReadBoolPreference(u"ForceDisplayMiniTranslate"_s, false);
}

void SetForceDisplayMiniTranslate(bool value)
{
    WriteBoolPreference(u"ForceDisplayMiniTranslate"_s, value);
}

bool AutoStart()
{
    return ReadBoolPreference(u"AutoStart"_s, true);
}

void SetAutoStart(bool value)
{
    WriteBoolPreference(u"AutoStart"_s, value);
}

bool OptimizedMode()
{
    return ReadBoolPreference(u"OptimizedMode"_s, false);
}

void SetOptimizedMode(bool value)
{
    WriteBoolPreference(u"OptimizedMode"_s, value);
}

bool FirstTime()
{
    return ReadBoolPreference(u"FirstTime"_s, true);
}

void SetFirstTime(bool value)
{
    WriteBoolPreference(u"FirstTime"_s, value);
}

bool IsTopMost()
{
    return ReadBoolPreference(u"IsTopMost"_s, false);
}

void SetIsTopMost(bool value)
{
    WriteBoolPreference(u"IsTopMost"_s, value);
}

bool SoundOffline()
{
    return ReadBoolPreference(u"SoundOffline"_s, false);
}

void SetSoundOffline(bool value)
{
    WriteBoolPreference(u"SoundOffline"_s, value);
}

bool ShowHelp()
{
    return ReadBoolPreference(u"ShowHelp"_s, true);
}

void SetShowHelp(bool value)
{
    WriteBoolPreference(u"ShowHelp"_s, value);
}

Color MeaningColor()
{
    return HexToColor(ReadPreference(u"MeaningColor"_s, u"3366FF"_s));
}

void SetMeaningColor(Color value)
{
    WritePreference(u"MeaningColor"_s, ColorToHex(value));
    Display().meaningColor = value;
}

Color ExampleColor()
{
    return HexToColor(ReadPreference(u"ExampleColor"_s, u"111111"_s));
}

void SetExampleColor(Color value)
{
    WritePreference(u"ExampleColor"_s, ColorToHex(value));
    Display().exampleColor = value;
}

Color MeaningExampleColor()
{
    return HexToColor(ReadPreference(u"MeaningExampleColor"_s, u"666666"_s));
}

void SetMeaningExampleColor(Color value)
{
    WritePreference(u"MeaningExampleColor"_s, ColorToHex(value));
    Display().meaningExampleColor = value;
}

QString Theme()
{
    return ReadPreference(u"Theme"_s, u"classic"_s);
}

QString FavSongs()
{
    return ReadPreference(u"FavSongs"_s, QString());
}

void SetFavSongs(const QString& value)
{
    WritePreference(u"FavSongs"_s, value);
}

QString Build()
{
    return ReadPreference(u"Build"_s, QString());
}

void SetBuild(const QString& value)
{
    WritePreference(u"Build"_s, value);
}

QString Accent()
{
    return ReadPreference(u"Accent"_s, QString());
}

void SetAccent(const QString& value)
{
    WritePreference(u"Accent"_s, value);
}

} // namespace mivo::settings
