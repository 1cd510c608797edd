/*
 * Restores and saves window positions and sizes in settings sections named after the caption plus
 * a mode suffix. restorePlacement and saveSection must pick the same section for the same window
 * and mode, so that a saved placement is found again. The second definition window is skipped both
 * ways.
 */
#include "config/windowPlacement.h"

#include "config/preferences.h"

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

const QString kMainForm = u"MainForm"_s;
const QString kSecondDefinition = u"frmWordDesc_2"_s;

// Only the translation, multi-word and grammar modes get a suffix; dictionary modes share the
// caption's plain section.
QString modeSuffix(int mode)
{
    switch (mode) {
    case 2:
        return u"GOOGLE"_s;
    case 3:
        return u"MULTI_SEARCH"_s;
    case 4:
        return u"GRAMMAR"_s;
    default:
        return QString();
    }
}

struct Placement
{
    QString section;
    int width = 840;
    int height = 390;
};

// Mode 3 on a definition window gives section caption + "MULTI_SEARCH" with a default of 940 by
// 390... correction: a default of 940 by 490. The main form ignores mode entirely.
Placement restorePlacement(const QString& caption, const QString& componentName, int mode)
{
    if (componentName == kMainForm)
        return {caption, 840, 390};
    switch (mode) {
    case 0:
    case 1:
        return {caption, 550, 400};
    case 2:
        return {caption + modeSuffix(mode), 840, 390};
    case 3:
        return {caption + modeSuffix(mode), 940, 490};
    case 4:
        return {caption + modeSuffix(mode), 500, 390};
    default:
        // An unknown mode reads from an empty section name.
        return {QString(), 840, 390};
    }
}

QString saveSection(const PlacementWindow& window, int mode)
{
    // Mirrors restorePlacement: the main form and modes 0 and 1 use the bare caption, and modes
    // above 4 get an empty section.
    if (window.componentName() == kMainForm || mode < 2)
        return window.caption();
    if (mode > 4)
        return QString();
    return window.caption() + modeSuffix(mode);
}

} // namespace

void RestoreWindowPlacement(PlacementWindow& window, int mode)
{
    if (window.caption().isEmpty() || window.componentName() == kSecondDefinition)
        return;
    const Placement placement = restorePlacement(window.caption(), window.componentName(), mode);
    window.setWidth(ReadIntSetting(placement.section, u"Width"_s, placement.width));
    window.setHeight(ReadIntSetting(placement.section, u"Height"_s, placement.height));
    // The default uses the width just set, so setWidth must come first. For example, workAreaRight
    // 1920 and width 840 give a left of 1080.
    window.setLeft(
        ReadIntSetting(placement.section, u"Left"_s, window.workAreaRight() - window.width()));
    window.setTop(ReadIntSetting(placement.section, u"Top"_s, 50));
}

void SaveWindowPlacement(PlacementWindow& window, int mode)
{
    if (window.left() == kParkedLeft || window.componentName() == kSecondDefinition)
        return;
    // A left or top of exactly 0 is treated as not placed, and nothing is saved.
    if (window.left() == 0 || window.top() == 0)
        return;
    // One replacement of the file for the four values.
    const QList<std::pair<QString, QString>> values = {
        {u"Left"_s, QString::number(window.left())},
        {u"Top"_s, QString::number(window.top())},
        {u"Width"_s, QString::number(window.width())},
        {u"Height"_s, QString::number(window.height())},
    };
    WriteSettings(saveSection(window, mode), values);
}

QSize SavedPlacementSize(const QString& caption, const QString& componentName, int mode)
{
    // Shares restorePlacement, so the sections and defaults match RestoreWindowPlacement.
    const Placement placement = restorePlacement(caption, componentName, mode);
    return {ReadIntSetting(placement.section, u"Width"_s, placement.width),
            ReadIntSetting(placement.section, u"Height"_s, placement.height)};
}

int ReadSavedWidth(const QString& section, int fallback)
{
    return ReadIntSetting(section, u"Width"_s, fallback);
}

int ReadSavedHeight(const QString& section, int fallback)
{
    return ReadIntSetting(section, u"Height"_s, fallback);
}

} // namespace mivo
