#pragma once

// Every key of Mivo.ini the program knows, in one table: section, key name,
// type, default and range. The typed accessors of settings.h are served from
// it and no other place holds a default. Window placements are not here: their
// sections are named after the window (windowPlacement.h).

#include "config/colors.h"

#include <QString>

#include <climits>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

namespace mivo::settings {

enum class Type
{
    Bool,       // written "-1"/"0"; read: any number (0 is false) or True/False in any case
    Int,        // strict decimal with optional sign; outside the range: the nearest end
    Counter,    // decimal digits only (no sign), fits an int; a hand-edit guard for counters
    Color,      // "RRGGBB" (red, green, blue)
    Text,       // as stored
    DailyCount, // "count|yyyy-MM-dd": the count on that day, 0 on any other day
    Folder,     // as stored; absent: the program folder
};

enum class Key
{
    // [Security]: pass phrases of the keyed stores. The defaults are the values
    // every shipped file is keyed with; changing one changes every shipped file
    // (raise data/FORMAT_VERSION).
    StoreKey,
    SoundKey,
    // [Settings]: addresses of the vendor and of outside sites.
    VendorUrl,
    ServiceUrl,
    TranslateUrl,
    TranslateApiUrl,
    TranslateApiKey,
    SearchUrl,
    SecondSearchUrl,
    WikiViUrl,
    WikiEnUrl,
    // [Preferences]: lookup and display.
    AutoTotal,
    FuzzyTotal,
    FontSize,
    FormAlpha,
    FormDescAlpha,
    UseGoogleTranslate,
    ShowInfoPanel,
    ScrollHeight,
    Theme,
    MeaningColor,
    ExampleColor,
    MeaningExampleColor,
    MeaningBold,
    ExampleBold,
    MeaningExampleBold,
    MultiDisplayWord,
    MultiSearchTimeBetween,
    // Quick lookup.
    HotKeyEnabled,
    GoogleTranslateEnabled,
    DoubleClickEnabled,
    DoubleCtrlEnabled,
    CtrlRightMouseEnabled,
    QuickRead,
    KeyToggle,
    MivoToggle,
    MiniTranslateToggle,
    MiniTranslate,
    MainTopMost,
    ShowInput,
    AutoCloseEnabled,
    GoogleAutoCloseEnabled,
    MultiSearchAutoCloseEnabled,
    QuickViewAutoCloseEnabled,
    ShowMeaning,
    ShowSource,
    QuickViewTop,
    QuickViewLeft,
    QuickViewWidth,
    QuickViewHeight,
    // Speech, pronunciation and learning.
    AutoPronounce,
    SoundLoop,
    AutoRead,
    LoopRead,
    HighlightRead,
    Voice01,
    Voice02,
    Voice03,
    PravoRightAway,
    ForceDisplayMiniTranslate,
    TotalLearned,
    GoogleWords,
    FavSongs,
    // Start-up, storage and bookkeeping.
    DataDir,
    AutoStart,
    OptimizedMode,
    FirstTime,
    Build,
    IsTopMost,
    Accent,
    SoundOffline,
    ShowHelp,
    // [MIVO: Grammar]: the last unit the grammar reader showed.
    GrammarUnit,

    Count
};

struct KeySpec
{
    Key key;
    std::u16string_view section;
    std::u16string_view name;
    Type type;
    // The default as the file could hold it ("True", "30", "3366FF", text).
    std::u16string_view fallback;
    // Int only: the accepted range; reads and writes outside it are clamped.
    int minimum = INT_MIN;
    int maximum = INT_MAX;
};

namespace table {
inline constexpr std::u16string_view kSecurity = u"Security";
inline constexpr std::u16string_view kSettings = u"Settings";
inline constexpr std::u16string_view kPreferences = u"Preferences";
inline constexpr std::u16string_view kGrammar = u"MIVO: Grammar";
// Window coordinates and sizes: X11 keeps them in 16 bits.
inline constexpr int kCoordinateMin = -32768;
inline constexpr int kCoordinateMax = 32767;
// Smallest side of a window worth restoring.
inline constexpr int kSideMin = 100;
} // namespace table

// clang-format off
inline constexpr KeySpec kKeyTable[] = {
    {Key::StoreKey,        table::kSecurity, u"StoreKey",        Type::Text, u"Mivo-Dict-Store-2019"},
    {Key::SoundKey,        table::kSecurity, u"SoundKey",        Type::Text, u"Mivo-Sound-Store-019"},
    {Key::VendorUrl,       table::kSettings, u"url",             Type::Text, u"https://www.mivo.example/"},
    {Key::ServiceUrl,      table::kSettings, u"ServiceUrl",      Type::Text, u"https://www.mivo.example/"},
    {Key::TranslateUrl,    table::kSettings, u"TranslateUrl",    Type::Text, u"https://translate.google.com"},
    // The translation API: scheme, host, optional port (and path prefix); the
    // key of the site's own account (empty: the API is off, nothing is sent).
    {Key::TranslateApiUrl, table::kSettings, u"TranslateApiUrl", Type::Text, u"https://translation.googleapis.com"},
    {Key::TranslateApiKey, table::kSettings, u"TranslateApiKey", Type::Text, u""},
    {Key::SearchUrl,       table::kSettings, u"SearchUrl",       Type::Text, u"https://www.google.com"},
    {Key::SecondSearchUrl, table::kSettings, u"SecondSearchUrl", Type::Text, u"https://www.bing.com"},
    {Key::WikiViUrl,       table::kSettings, u"WikiViUrl",       Type::Text, u"https://vi.wikipedia.org"},
    {Key::WikiEnUrl,       table::kSettings, u"WikiEnUrl",       Type::Text, u"https://en.wikipedia.org"},

    // Ranges: those of the preferences window; a toggle spans the values of its
    // radio group; the quick view's placement what a screen can hold.
    {Key::AutoTotal,              table::kPreferences, u"AutoTotal",              Type::Int,     u"30",  2, 999},
    {Key::FuzzyTotal,             table::kPreferences, u"FuzzyTotal",             Type::Int,     u"20",  0, 32000},
    {Key::FontSize,               table::kPreferences, u"FontSize",               Type::Int,     u"100", 50, 300},
    {Key::FormAlpha,              table::kPreferences, u"FormAlpha",              Type::Int,     u"10",  0, 90},
    {Key::FormDescAlpha,          table::kPreferences, u"FormDescAlpha",          Type::Int,     u"0",   0, 90},
    {Key::UseGoogleTranslate,     table::kPreferences, u"UseGoogleTranslate",     Type::Bool,    u"True"},
    {Key::ShowInfoPanel,          table::kPreferences, u"ShowInfoPanel",          Type::Bool,    u"True"},
    {Key::ScrollHeight,           table::kPreferences, u"ScrollHeight",           Type::Counter, u"139"},
    {Key::Theme,                  table::kPreferences, u"Theme",                  Type::Text,    u"classic"},
    {Key::MeaningColor,           table::kPreferences, u"MeaningColor",           Type::Color,   u"3366FF"},
    {Key::ExampleColor,           table::kPreferences, u"ExampleColor",           Type::Color,   u"111111"},
    {Key::MeaningExampleColor,    table::kPreferences, u"MeaningExampleColor",    Type::Color,   u"666666"},
    {Key::MeaningBold,            table::kPreferences, u"MeaningBold",            Type::Bool,    u"False"},
    {Key::ExampleBold,            table::kPreferences, u"ExampleBold",            Type::Bool,    u"False"},
    {Key::MeaningExampleBold,     table::kPreferences, u"MeaningExampleBold",     Type::Bool,    u"False"},
    {Key::MultiDisplayWord,       table::kPreferences, u"MultiDisplayWord",       Type::Bool,    u"True"},
    {Key::MultiSearchTimeBetween, table::kPreferences, u"MultiSearchTimeBetween", Type::Int,     u"3",   1, 60},

    {Key::HotKeyEnabled,               table::kPreferences, u"HotKeyEnabled",               Type::Bool, u"True"},
    {Key::GoogleTranslateEnabled,      table::kPreferences, u"GoogleTranslateEnabled",      Type::Bool, u"False"},
    {Key::DoubleClickEnabled,          table::kPreferences, u"DoubleClickEnabled",          Type::Bool, u"False"},
    {Key::DoubleCtrlEnabled,           table::kPreferences, u"DoubleCtrlEnabled",           Type::Bool, u"True"},
    {Key::CtrlRightMouseEnabled,       table::kPreferences, u"CtrlRightMouseEnabled",       Type::Bool, u"True"},
    {Key::QuickRead,                   table::kPreferences, u"QuickRead",                   Type::Bool, u"False"},
    {Key::KeyToggle,                   table::kPreferences, u"KeyToggle",                   Type::Int,  u"0",   0, 2},
    {Key::MivoToggle,                  table::kPreferences, u"MivoToggle",                  Type::Int,  u"3",   0, 4},
    {Key::MiniTranslateToggle,         table::kPreferences, u"MiniTranslateToggle",         Type::Int,  u"0",   0, 6},
    {Key::MiniTranslate,               table::kPreferences, u"MiniTranslate",               Type::Bool, u"False"},
    {Key::MainTopMost,                 table::kPreferences, u"MainTopMost",                 Type::Bool, u"False"},
    {Key::ShowInput,                   table::kPreferences, u"ShowInput",                   Type::Bool, u"False"},
    {Key::AutoCloseEnabled,            table::kPreferences, u"AutoCloseEnabled",            Type::Bool, u"True"},
    {Key::GoogleAutoCloseEnabled,      table::kPreferences, u"GoogleAutoCloseEnabled",      Type::Bool, u"True"},
    {Key::MultiSearchAutoCloseEnabled, table::kPreferences, u"MultiSearchAutoCloseEnabled", Type::Bool, u"False"},
    {Key::QuickViewAutoCloseEnabled,   table::kPreferences, u"QuickViewAutoCloseEnabled",   Type::Bool, u"True"},
    {Key::ShowMeaning,                 table::kPreferences, u"ShowMeaning",                 Type::Bool, u"True"},
    {Key::ShowSource,                  table::kPreferences, u"ShowSource",                  Type::Bool, u"True"},
    {Key::QuickViewTop,                table::kPreferences, u"QuickViewTop",                Type::Int,  u"40",  table::kCoordinateMin, table::kCoordinateMax},
    {Key::QuickViewLeft,               table::kPreferences, u"QuickViewLeft",               Type::Int,  u"70",  table::kCoordinateMin, table::kCoordinateMax},
    {Key::QuickViewWidth,              table::kPreferences, u"QuickViewWidth",              Type::Int,  u"485", table::kSideMin, table::kCoordinateMax},
    {Key::QuickViewHeight,             table::kPreferences, u"QuickViewHeight",             Type::Int,  u"300", table::kSideMin, table::kCoordinateMax},

    {Key::AutoPronounce,             table::kPreferences, u"AutoPronounce",             Type::Bool,       u"False"},
    {Key::SoundLoop,                 table::kPreferences, u"SoundLoop",                 Type::Bool,       u"True"},
    {Key::AutoRead,                  table::kPreferences, u"AutoRead",                  Type::Bool,       u"False"},
    {Key::LoopRead,                  table::kPreferences, u"LoopRead",                  Type::Bool,       u"False"},
    {Key::HighlightRead,             table::kPreferences, u"HighlightRead",             Type::Bool,       u"True"},
    {Key::Voice01,                   table::kPreferences, u"Voice01",                   Type::Text,       u""},
    {Key::Voice02,                   table::kPreferences, u"Voice02",                   Type::Text,       u""},
    {Key::Voice03,                   table::kPreferences, u"Voice03",                   Type::Text,       u""},
    {Key::PravoRightAway,            table::kPreferences, u"PravoRightAway",            Type::Bool,       u"True"},
    {Key::ForceDisplayMiniTranslate, table::kPreferences, u"ForceDisplayMiniTranslate", Type::Bool,       u"False"},
    {Key::TotalLearned,              table::kPreferences, u"TotalLearned",              Type::Counter,    u"0"},
    {Key::GoogleWords,               table::kPreferences, u"GoogleWords",               Type::DailyCount, u"0"},
    {Key::FavSongs,                  table::kPreferences, u"FavSongs",                  Type::Text,       u""},

    {Key::DataDir,       table::kPreferences, u"DataDir",       Type::Folder, u""},
    {Key::AutoStart,     table::kPreferences, u"AutoStart",     Type::Bool,   u"True"},
    {Key::OptimizedMode, table::kPreferences, u"OptimizedMode", Type::Bool,   u"False"},
    {Key::FirstTime,     table::kPreferences, u"FirstTime",     Type::Bool,   u"True"},
    {Key::Build,         table::kPreferences, u"Build",         Type::Text,   u""},
    {Key::IsTopMost,     table::kPreferences, u"IsTopMost",     Type::Bool,   u"False"},
    {Key::Accent,        table::kPreferences, u"Accent",        Type::Text,   u""},
    {Key::SoundOffline,  table::kPreferences, u"SoundOffline",  Type::Bool,   u"False"},
    {Key::ShowHelp,      table::kPreferences, u"ShowHelp",      Type::Bool,   u"True"},

    // The title of the first unit of the shipped course (data/grammar/unit1.html).
    {Key::GrammarUnit, table::kGrammar, u"Unit", Type::Text, u"Unit 1. PRESENT CONTINUOUS"},
};
// clang-format on

constexpr const KeySpec& Spec(Key key)
{
    return kKeyTable[static_cast<std::size_t>(key)];
}

// --- The defaults, decoded at compile time --------------------------------

namespace table {

constexpr bool sameAsciiIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

constexpr std::optional<long long> decimal(std::u16string_view text, bool signAllowed)
{
    bool negative = false;
    if (signAllowed && !text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    long long value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

constexpr int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

constexpr bool validDefault(const KeySpec& spec)
{
    switch (spec.type) {
    case Type::Bool:
        return sameAsciiIgnoringCase(spec.fallback, u"True") ||
               sameAsciiIgnoringCase(spec.fallback, u"False");
    case Type::Int: {
        const auto value = decimal(spec.fallback, true);
        return value && spec.minimum <= spec.maximum && *value >= spec.minimum &&
               *value <= spec.maximum;
    }
    case Type::Counter:
    case Type::DailyCount: {
        const auto value = decimal(spec.fallback, false);
        return value && *value <= INT_MAX;
    }
    case Type::Color:
        if (spec.fallback.size() != 6)
            return false;
        for (const char16_t c : spec.fallback) {
            if (hexDigit(c) < 0)
                return false;
        }
        return true;
    case Type::Text:
    case Type::Folder:
        return true;
    }
    return false;
}

constexpr bool wellFormed()
{
    for (std::size_t i = 0; i < std::size(kKeyTable); ++i) {
        const KeySpec& spec = kKeyTable[i];
        if (static_cast<std::size_t>(spec.key) != i || !validDefault(spec))
            return false;
        if (spec.type != Type::Int && (spec.minimum != INT_MIN || spec.maximum != INT_MAX))
            return false;
    }
    return true;
}

} // namespace table

static_assert(std::size(kKeyTable) == static_cast<std::size_t>(Key::Count),
              "every Key has one row in kKeyTable");
static_assert(table::wellFormed(),
              "rows follow the order of Key, defaults are valid for their type and range");

constexpr bool DefaultBool(Key key)
{
    return table::sameAsciiIgnoringCase(Spec(key).fallback, u"True");
}

// Int, Counter and DailyCount keys.
constexpr int DefaultInt(Key key)
{
    return static_cast<int>(table::decimal(Spec(key).fallback, true).value_or(0));
}

constexpr Color DefaultColor(Key key)
{
    const std::u16string_view hex = Spec(key).fallback;
    const auto pair = [&](std::size_t at) {
        return static_cast<Color>(table::hexDigit(hex[at]) * 16 + table::hexDigit(hex[at + 1]));
    };
    return pair(0) | (pair(2) << 8) | (pair(4) << 16);
}

// Text keys (a Folder key's empty text stands for the program folder).
inline QString DefaultText(Key key)
{
    return QStringView(Spec(key).fallback).toString();
}

} // namespace mivo::settings
