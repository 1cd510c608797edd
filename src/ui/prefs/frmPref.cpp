// The preferences window: construction and filling. The handlers are in
// frmPrefHandlers.cpp.

#include "ui/prefs/frmPref.h"

#include "config/dataDirectory.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "config/settingsFileCheck.h"
#include "net/httpClient.h"
#include "platform/autostartEntry.h"
#include "platform/dialogs.h"
#include "ui/prefs/frmColor.h"
#include "ui/prefs/prefSpinBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mivo {
using settings::Key;
namespace {

// Shown by FillGeneral, so it appears each time the window is filled while SettingsFileCorrupt
// holds.
const QString kCorrupt =
    u"The configuration file is corrupt. You may fix this by deleting the Mivo.ini file"_s;

// The tips of the help picture.
const QString kTips =
    u"Bạn có biết:\n\r- Gõ đôi \"Ctrl Phải\", Mivo sẽ tra tất cả các từ bạn chưa biết.\n\r"
    u"- Gõ Ctrl+D để xóa ô nhập.\n\r"
    u"- Trong ô nhập, gõ thêm :t, :g, :b, :d, :m hoặc :v sau từ để chọn cách tra.\n\r"
    u"- Nhấp đôi vào biểu tượng của Mivo để di chuyển ô nhập.\n\r"
    u"- Gõ vài chữ rồi chờ, Mivo sẽ gợi ý từ cần tìm.\n\r"
    u"- Dùng ? (một chữ) và * (nhiều chữ) để tìm từ khi không nhớ hết.\n\r"
    u"- Khi Đọc Tất, từ đang đọc hiển thị ở góc phải.\n\r"
    u"- Từ không có trong từ điển sẽ được dịch tự động bằng Google Translate."_s;

// Used as the tooltip of both the wildcard spin box and its label, so hovering either one shows
// it.
const QString kFuzzyHint =
    u"Giới hạn kết quả tìm kiếm (Chọn 0 nếu không muốn giới hạn)\n\r"
    u"khi tìm bằng ký tự đại diện: ? thay cho một chữ, * thay cho nhiều chữ.\n\r"
    u"Ví dụ: h?use, hou*, *ouse."_s;

// The picture of the colour button: a stripe of each page colour.
QIcon colorSwatch()
{
    // Colours come from the held display settings, so after colorsChanged the swatch is redrawn
    // from whatever the colour window kept there.
    const settings::DisplaySettings& held = settings::Display();
    // Three 6-pixel stripes cover all 18 pixels of width: stripe i spans x = 6i to 6i+5. The
    // meaning colour fills 0–5, the example colour 6–11 and the meaning-example colour 12–17.
    QPixmap picture(18, 18);
    QPainter painter(&picture);
    const Color colors[] = {held.meaningColor, held.exampleColor, held.meaningExampleColor};
    for (int i = 0; i < 3; ++i)
        painter.fillRect(i * 6, 0, 6, 18,
                         QColor(ColorRed(colors[i]), ColorGreen(colors[i]), ColorBlue(colors[i])));
    return QIcon(picture);
}

// A row label that carries the hint as its tooltip, so the explanation shows when hovering the
// caption as well as the control.
QLabel* hintLabel(const QString& text, const QString& hint, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setToolTip(hint);
    return label;
}

} // namespace

// Builds the help badge, both tabs and the Close button. The controls stay empty until FormShow
// fills them when the window is shown. The window flags keep it above other windows.
TPrefForm::TPrefForm(Stores& stores, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_stores(stores), m_dialogs(dialogs),
      m_openUrl([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      m_helperExecutable(QCoreApplication::applicationDirPath() + u"/mivh"_s)
{
    setObjectName(u"PrefForm"_s);
    setWindowTitle(u"Cấu hình"_s);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addStretch();
    auto* help = new QLabel(u"?"_s, this);
    help->setObjectName(u"ImageHelp"_s);
    // The whole tip list appears only as the tooltip of the '?' badge.
    help->setToolTip(kTips);
    help->setStyleSheet(u"QLabel { color: white; background: #42a5f5; border-radius: 9px; "
                        u"padding: 1px 6px; font-weight: bold; }"_s);
    top->addWidget(help);
    layout->addLayout(top);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"TabControl"_s);
    // Tab order must match the Tab enum: index 0 is GeneralTab and index 1 is MiscTab. ShowTab,
    // FormShow and TabControlChange compare against these indexes.
    m_tabs->addTab(buildGeneralPanel(), u"Cấu hình chung"_s);
    m_tabs->addTab(buildMiscPanel(), u"Phím nóng, học, đọc và đồng bộ dữ liệu"_s);
    // Connected after both tabs exist, so the switch to the first tab that addTab causes reaches
    // no handler. Later switches to the Misc tab refill it from the file.
    connect(m_tabs, &QTabWidget::currentChanged, this, &TPrefForm::TabControlChange);
    layout->addWidget(m_tabs);

    auto* close = new QPushButton(u"Đóng"_s, this);
    close->setObjectName(u"btnClose"_s);
    connect(close, &QPushButton::clicked, this, &TPrefForm::btnCloseClick);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // Fixed at the size the finished layout asks for, so the window cannot be resized.
    setFixedSize(sizeHint());
}

TPrefForm::~TPrefForm() = default;

PrefSpinBox* TPrefForm::addNumber(QWidget* parent, const QString& name, int minimum, int maximum,
                                  int step, bool editable, Key key)
{
    // The box writes nothing itself. Its stepped signal goes to numberStepped with the key bound
    // here, which writes the value and tells other windows.
    auto* spin = new PrefSpinBox(minimum, maximum, step, editable, parent);
    spin->setObjectName(name);
    connect(spin, &PrefSpinBox::stepped, this,
            [this, key](int value) { numberStepped(key, value); });
    return spin;
}

QCheckBox* TPrefForm::addBox(QWidget* parent, const QString& name, const QString& caption,
                             const QString& hint)
{
    // No signal is connected here. Each caller chooses whether a click writes the box's state
    // (boxClicked), flips the stored value (negateStored) or runs its own handler.
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    return box;
}

QRadioButton* TPrefForm::addRadio(QButtonGroup* group, const QString& name, const QString& caption,
                                  const QString& hint, int value)
{
    // Created without a parent; the layout in buildMiscPanel gives it one. The id is the value
    // stored for the hotkey key, so FillMisc can check the button whose id equals the setting.
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(name);
    radio->setToolTip(hint);
    group->addButton(radio, value);
    return radio;
}

QWidget* TPrefForm::buildGeneralPanel()
{
    // Parentless until addTab takes it into the tab widget.
    auto* panel = new QWidget;
    panel->setObjectName(u"PanelGeneral"_s);
    auto* layout = new QVBoxLayout(panel);
    auto* form = new QFormLayout;

    // Font size runs from 50 to 300 in steps of 5. numberStepped writes it through SetFontSize and
    // passes the returned value to fontSizeChanged.
    m_editFontSize = addNumber(panel, u"EditFontSize"_s, 50, 300, 5, false, Key::FontSize);
    form->addRow(hintLabel(u"Cỡ chữ (%):"_s, u"Tăng giảm cỡ chữ của Mivo theo tỉ lệ %"_s, panel),
                 m_editFontSize);

    auto* color = new QToolButton(panel);
    color->setObjectName(u"ImageChangeColor"_s);
    color->setIcon(colorSwatch());
    color->setToolTip(u"Đổi màu sắc"_s);
    connect(color, &QToolButton::clicked, this, &TPrefForm::ImageChangeColorClick);
    // Redraws the swatch whenever the colour window reports a change. The lambda is tied to the
    // button, so the connection ends when the button is destroyed.
    connect(this, &TPrefForm::colorsChanged, color, [color] { color->setIcon(colorSwatch()); });
    form->addRow(new QLabel(u"Màu sắc:"_s, panel), color);

    const QString suggestHint = u"Gõ vài chữ rồi chờ chút xíu, Mivo sẽ gợi ý từ cần tìm cho bạn."_s;
    // Suggestion count runs from 2 to 999. numberStepped writes it through WriteInt and raises no
    // signal for it.
    m_editAutoSuggest = addNumber(panel, u"EditAutoSuggest"_s, 2, 999, 1, false, Key::AutoTotal);
    m_editAutoSuggest->setToolTip(suggestHint);
    form->addRow(hintLabel(u"Số từ tự động gợi ý:"_s, suggestHint, panel), m_editAutoSuggest);

    // The only number built with editable set, ranging from 0 to 32000. As the hint says, 0 means
    // no limit on wildcard results.
    m_editFuzzy = addNumber(panel, u"EditFuzzy"_s, 0, 32000, 1, true, Key::FuzzyTotal);
    m_editFuzzy->setToolTip(kFuzzyHint);
    form->addRow(hintLabel(u"Số từ hiển thị khi Vét Cạn:"_s, kFuzzyHint, panel), m_editFuzzy);

    const QString alphaHint =
        u"Độ trong suốt giúp cửa sổ nhập của Mivo nằm trên cửa sổ khác nhưng không che nội "
        u"dung bên dưới.\n\rGiá trị càng cao thì càng trong suốt."_s;
    // Both transparency boxes run from 0 to 90 in steps of 10, so the stored percent never exceeds
    // 90. Each change emits its own transparency signal.
    m_editFormAlpha = addNumber(panel, u"EditFormAlpha"_s, 0, 90, 10, false, Key::FormAlpha);
    form->addRow(hintLabel(u"Độ trong suốt của ô nhập (%):"_s, alphaHint, panel), m_editFormAlpha);
    m_editFormDescAlpha =
        addNumber(panel, u"EditFormDescAlpha"_s, 0, 90, 10, false, Key::FormDescAlpha);
    form->addRow(new QLabel(u"Độ trong suốt của cửa sổ dịch (%):"_s, panel), m_editFormDescAlpha);

    const QString intervalHint =
        u"Khi Tra Tất bằng phím Ctrl Phải, bạn có thể chọn đọc tất cả.\n\rMivo sẽ đọc từng từ "
        u"một.\n\rTừ tiếp theo sẽ được đọc sau khoảng thời gian này."_s;
    // Seconds between words when reading all, from 1 to 60.
    m_editMultiSearchTimeBetween = addNumber(panel, u"EditMultiSearchTimeBetween"_s, 1, 60, 1,
                                             false, Key::MultiSearchTimeBetween);
    form->addRow(hintLabel(u"Đọc Tất: Thời gian giữa 2 lần đọc (giây):"_s, intervalHint, panel),
                 m_editMultiSearchTimeBetween);
    layout->addLayout(form);

    layout->addWidget(new QLabel(u"<b>Tiện ích</b>"_s, panel));
    auto* boxes = new QGridLayout;
    m_chkboxAutoStart = addBox(panel, u"chkboxAutoStart"_s, u"Khởi động cùng Linux"_s,
                               u"Mivo tự động chạy khi khởi động Linux (rất nhanh)."_s);
    // The clicked state is ignored. The handler decides from whether the autostart entry already
    // starts, then resets the box to the entry's real state.
    connect(m_chkboxAutoStart, &QCheckBox::clicked, this, &TPrefForm::chkboxAutoStartMouseDown);
    m_chkBoxMultiDisplayWord =
        addBox(panel, u"ChkBoxMultiDisplayWord"_s, u"Hiển thị từ khi Đọc Tất"_s,
               u"Khi bạn Đọc Tất, từ được đọc sẽ hiển thị ở góc phải.\n\rBỏ chọn nếu bạn không "
               u"muốn hiển thị (để phản xạ từ vừa đọc)"_s);
    // These three flip the stored value rather than copying the box's state, so box and file agree
    // afterwards even if they were out of step before the click.
    connect(m_chkBoxMultiDisplayWord, &QCheckBox::clicked, this,
            [this] { negateStored(m_chkBoxMultiDisplayWord, Key::MultiDisplayWord); });
    m_chkBoxUseGoogleTranslate =
        addBox(panel, u"chkBoxUseGoogleTranslate"_s, u"Tự động dùng Google Translate"_s,
               u"Nếu từ bạn tìm kiếm không có trong từ điển \n\rMivo sẽ tự động dịch dùng Google "
               u"Translate.\n\rNếu không chọn, Mivo sẽ dùng Tra Tất."_s);
    connect(m_chkBoxUseGoogleTranslate, &QCheckBox::clicked, this,
            [this] { negateStored(m_chkBoxUseGoogleTranslate, Key::UseGoogleTranslate); });
    m_chkBoxOptimizedMode =
        addBox(panel, u"chkBoxOptimizedMode"_s, u"Chạy ở chế độ tinh giản"_s,
               u"Chỉ gọi Mivo khi cần để tiết kiệm bộ nhớ.\n\rỞ chế độ này Mivo chỉ dùng chỉ hơn "
               u"2MB bộ nhớ!!!"_s);
    connect(m_chkBoxOptimizedMode, &QCheckBox::clicked, this,
            [this] { negateStored(m_chkBoxOptimizedMode, Key::OptimizedMode); });
    m_checkBoxAutoPronounce =
        addBox(panel, u"CheckBoxAutoPronounce"_s, u"Tự động phát âm"_s, QString());
    // Writes the box's new state as it stands; if the write fails, boxClicked puts the stored
    // state back.
    connect(m_checkBoxAutoPronounce, &QCheckBox::clicked, this,
            [this](bool on) { boxClicked(m_checkBoxAutoPronounce, Key::AutoPronounce, on); });
    m_checkBoxSoundLoop = addBox(panel, u"CheckBoxSoundLoop"_s, u"Phát âm liên tục"_s, QString());
    connect(m_checkBoxSoundLoop, &QCheckBox::clicked, this,
            [this](bool on) { boxClicked(m_checkBoxSoundLoop, Key::SoundLoop, on); });
    m_checkBoxSoundOffline =
        addBox(panel, u"CheckBoxSoundOffline"_s, u"Nghe âm thanh Offline"_s, QString());
    // This box cannot be cleared from here: its handler checks it again and explains that deleting
    // the sound file is the way.
    connect(m_checkBoxSoundOffline, &QCheckBox::clicked, this,
            &TPrefForm::CheckBoxSoundOfflineMouseDown);
    m_btnDownloadSoundUS = new QPushButton(u"Tải âm thanh Offline"_s, panel);
    m_btnDownloadSoundUS->setObjectName(u"btnDownloadSoundUS"_s);
    connect(m_btnDownloadSoundUS, &QPushButton::clicked, this, &TPrefForm::btnDownloadSoundUSClick);

    boxes->addWidget(m_chkboxAutoStart, 0, 0);
    boxes->addWidget(m_chkBoxMultiDisplayWord, 0, 1);
    boxes->addWidget(m_chkBoxUseGoogleTranslate, 1, 0);
    boxes->addWidget(m_chkBoxOptimizedMode, 1, 1);
    boxes->addWidget(m_checkBoxAutoPronounce, 2, 0);
    boxes->addWidget(m_checkBoxSoundLoop, 2, 1);
    boxes->addWidget(m_checkBoxSoundOffline, 3, 0);
    // Shares cell (3,0) with the offline box. RefreshSoundControls shows at most one of them: the
    // button while the US sound file is missing and no download runs, the box once the file
    // exists.
    boxes->addWidget(m_btnDownloadSoundUS, 3, 0);
    layout->addLayout(boxes);

    auto* progress = new QHBoxLayout;
    m_progressBar = new QProgressBar(panel);
    m_progressBar->setObjectName(u"ProgressBar1"_s);
    // A percent scale matching the download progress callback. Bar and label are hidden until a
    // download starts.
    m_progressBar->setRange(0, 100);
    m_labelPercentDownload = new QLabel(u"0MB"_s, panel);
    m_labelPercentDownload->setObjectName(u"LabelPercentDownload"_s);
    progress->addWidget(m_progressBar);
    progress->addWidget(m_labelPercentDownload);
    layout->addLayout(progress);
    layout->addStretch();
    return panel;
}

QWidget* TPrefForm::buildMiscPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(u"PanelMisc"_s);
    auto* layout = new QVBoxLayout(panel);

    // One radio button: its object name, caption, tooltip and the hotkey value it stands for.
    struct Choice
    {
        QString name;
        QString caption;
        QString hint;
        int value;
    };
    // Tooltip of each group's none choice, whose value 0 turns that hotkey off.
    const QString none = u"Không dùng phím nóng"_s;
    // Builds one labelled row of radio buttons, stores the new group in the member passed by
    // reference, and routes clicks to hotkeyChosen with the group's key. idClicked fires only on
    // clicks, so FillMisc's setChecked calls write nothing back.
    const auto addGroup = [&](QButtonGroup*& group, const QString& title, Key key,
                              const QList<Choice>& choices) {
        group = new QButtonGroup(this);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(title, panel), 1);
        for (const Choice& c : choices)
            row->addWidget(addRadio(group, c.name, c.caption, c.hint, c.value));
        // The new group pointer, captured by value for the click handler.
        QButtonGroup* g = group;
        connect(group, &QButtonGroup::idClicked, this,
                [this, g, key](int value) { hotkeyChosen(g, key, value); });
        layout->addLayout(row);
    };
    // Hotkey values differ across the three groups (1–2, 3–4, 5–6), and 0 means no hotkey in each.
    addGroup(m_quickLookupKeys, u"Phím nóng để bật/tắt tra nhanh:"_s, Key::KeyToggle,
             {{u"KeyShiftdup"_s, u"Shift đúp"_s, u"Gõ Shift 2 lần"_s, 1},
              {u"KeyF9"_s, u"F9"_s, u"Gõ F9"_s, 2},
              {u"KeyNoneQuickLookup"_s, u"none"_s, none, 0}});
    addGroup(m_inputBoxKeys, u"Phím nóng để mở/đóng ô nhập:"_s, Key::MivoToggle,
             {{u"KeyAltSpace"_s, u"Alt+Space"_s, u"Gõ Alt + Space"_s, 3},
              {u"KeyF10"_s, u"F10"_s, u"Gõ F10"_s, 4},
              {u"KeyNoneInputBox"_s, u"none"_s, none, 0}});
    addGroup(m_miniTranslateKeys, u"Phím nóng để Đọc ngay:"_s, Key::MiniTranslateToggle,
             {{u"KeyCtrlBacktick"_s, u"Ctrl + `"_s, u"Gõ Ctrl + Backtick"_s, 5},
              {u"KeyAltF9"_s, u"Alt + F9"_s, u"Gõ Alt + F9"_s, 6},
              {u"KeyNoneMiniTranslate"_s, u"none"_s, none, 0}});

    // A check box on its own row; a click writes the box's state to key through boxClicked.
    const auto addKeyBox = [&](QCheckBox*& box, const QString& name, const QString& caption,
                               const QString& hint, Key key) {
        box = addBox(panel, name, caption, hint);
        QCheckBox* b = box;
        connect(box, &QCheckBox::clicked, this,
                [this, b, key](bool on) { boxClicked(b, key, on); });
        layout->addWidget(box);
    };
    addKeyBox(m_checkBoxPravoRightAway, u"CheckBoxPravoRightAway"_s,
              u"Phản xạ từ ngay sau khi chọn học"_s,
              u"Khi chọn học, Mivo sẽ đưa vào Pravo rồi phản xạ liền"_s, Key::PravoRightAway);
    addKeyBox(m_checkBoxForceDisplayMiniTranslate, u"CheckBoxForceDisplayMiniTranslate"_s,
              u"Hiển thị Mini Translate cả khi không có Internet"_s, QString(),
              Key::ForceDisplayMiniTranslate);
    // Hidden, though FillMisc still sets it from its key.
    m_checkBoxForceDisplayMiniTranslate->hide();

    layout->addWidget(new QLabel(u"<b>Đọc</b>"_s, panel));
    // Checking Quick read disables the automatic, loop and highlight reading boxes. This happens
    // through ApplyReadingDependencies, which boxClicked runs after a QuickRead click.
    addKeyBox(m_checkBoxQuickRead, u"CheckBoxQuickRead"_s, u"Đọc ngay"_s,
              u"Đọc ngay từ và đoạn văn khi bạn nhấp đôi hoặc bôi chọn, nhưng không dịch"_s,
              Key::QuickRead);
    addKeyBox(m_checkBoxAutoRead, u"CheckBoxAutoRead"_s, u"Tự động đọc đoạn văn"_s,
              u"Tụ động đọc đoạn văn khi bạn dịch bằng giọng đọc đầu tiên"_s, Key::AutoRead);
    addKeyBox(m_checkBoxLoopRead, u"CheckBoxLoopRead"_s, u"Đọc liên tục"_s,
              u"Đọc đi đọc lại đoạn văn cho đến khi bạn muốn ngưng"_s, Key::LoopRead);
    addKeyBox(m_checkBoxHighlightRead, u"CheckBoxHighlightRead"_s, u"Highlight từ khi đọc"_s,
              u"Làm nổi bật từ đang đọc để bạn dễ theo dõi (một cách tương đối)"_s,
              Key::HighlightRead);

    auto* dataRow = new QHBoxLayout;
    dataRow->addWidget(new QLabel(u"Lưu dữ liệu ở:"_s, panel));
    m_editDataDir = new QLineEdit(panel);
    m_editDataDir->setObjectName(u"EditDataDir"_s);
    // Read-only: the path changes only through the folder chooser. The chooser opens from a click
    // on this field (via the event filter) or on the button.
    m_editDataDir->setReadOnly(true);
    m_editDataDir->setToolTip(u"Click để chọn thư mục"_s);
    m_editDataDir->installEventFilter(this);
    dataRow->addWidget(m_editDataDir, 1);
    m_btnDataDir = new QPushButton(u"..."_s, panel);
    m_btnDataDir->setObjectName(u"BtnDataDir"_s);
    m_btnDataDir->setToolTip(u"Click để chọn thư mục"_s);
    m_btnDataDir->setFixedWidth(32);
    connect(m_btnDataDir, &QPushButton::clicked, this, &TPrefForm::BtnDataDirClick);
    dataRow->addWidget(m_btnDataDir);
    layout->addLayout(dataRow);

    auto* help = new QLabel(u"Lưu ở Cloud (OneDrive, Google Drive, DropBox,...), dữ liệu sẽ được "
                            u"\n\rđồng bộ giữa nhiều máy tính."_s,
                            panel);
    help->setObjectName(u"LabelDataDirHelp"_s);
    layout->addWidget(help);
    m_labelDataDirHelpLink = new QLabel(u"Hướng dẫn..."_s, panel);
    m_labelDataDirHelpLink->setObjectName(u"LabelDataDirHelpLink"_s);
    m_labelDataDirHelpLink->setToolTip(
        u"Hướng dẫn chi tiết về lưu dữ liệu để đồng bộ giữa nhiều máy tính"_s);
    m_labelDataDirHelpLink->setCursor(Qt::PointingHandCursor);
    m_labelDataDirHelpLink->setStyleSheet(u"QLabel { color: #0645ad; }"_s);
    // The filter underlines the label while it is hovered and opens the help address on a
    // left-button release.
    m_labelDataDirHelpLink->installEventFilter(this);
    layout->addWidget(m_labelDataDirHelpLink);
    layout->addStretch();
    return panel;
}

void TPrefForm::ShowTab(int tab)
{
    move(200, 40);
    // Any tab other than MiscTab, for example 5, falls back to GeneralTab. A change to MiscTab
    // here raises currentChanged, which fills that tab.
    m_tabs->setCurrentIndex(tab == MiscTab ? MiscTab : GeneralTab);
    // A visible window gets no new showEvent from show(), so it is refilled here; a hidden one is
    // refilled by showEvent.
    if (isVisible())
        FormShow(); // shown again: the file may have changed meanwhile
    show();
    raise();
    // Raised and activated so a window already open behind others comes to the front.
    activateWindow();
}

void TPrefForm::FillGeneral()
{
    // Getters never throw; a file that cannot be read at all gives defaults,
    // which the user is told about.
    if (SettingsFileCorrupt())
        m_dialogs.showMessage(MessageKind::Plain, kCorrupt);
    // Blocks the six spin boxes' signals until the function returns, so loading values cannot
    // reach numberStepped and write them back. The check boxes need no blocker, because setChecked
    // does not emit clicked.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(m_editFontSize),      QSignalBlocker(m_editAutoSuggest),
        QSignalBlocker(m_editFuzzy),         QSignalBlocker(m_editFormAlpha),
        QSignalBlocker(m_editFormDescAlpha), QSignalBlocker(m_editMultiSearchTimeBetween)};
    // Font size comes from the held display settings rather than a getter.
    m_editFontSize->setValue(settings::Display().fontSize);
    m_editAutoSuggest->setValue(settings::AutoTotal());
    m_editFuzzy->setValue(settings::FuzzyTotal());
    m_editFormAlpha->setValue(settings::FormAlpha());
    m_editFormDescAlpha->setValue(settings::FormDescAlpha());
    m_editMultiSearchTimeBetween->setValue(settings::MultiSearchTimeBetween());
    // What happens at the next login, not the stored wish: the setting is on
    // by default while no entry exists until the box is switched on here.
    m_chkboxAutoStart->setChecked(AutostartEntryStarts(m_helperExecutable, ProgramFolder()));
    m_chkBoxUseGoogleTranslate->setChecked(settings::UseGoogleTranslate());
    m_chkBoxOptimizedMode->setChecked(settings::OptimizedMode());
    m_chkBoxMultiDisplayWord->setChecked(settings::MultiDisplayWord());
}

void TPrefForm::FillMisc()
{
    // Each hotkey group paired with the value its key holds.
    const std::pair<QButtonGroup*, int> groups[] = {
        {m_quickLookupKeys, settings::KeyToggle()},
        {m_inputBoxKeys, settings::MivoToggle()},
        {m_miniTranslateKeys, settings::MiniTranslateToggle()},
    };
    for (const auto& [group, value] : groups) {
        // A value outside the group (hand edited) leaves none of its buttons checked.
        group->setExclusive(false);
        for (QAbstractButton* button : group->buttons())
            button->setChecked(group->id(button) == value);
        group->setExclusive(true);
    }
    m_checkBoxPravoRightAway->setChecked(settings::PravoRightAway());
    m_checkBoxForceDisplayMiniTranslate->setChecked(settings::ForceDisplayMiniTranslate());
    m_checkBoxQuickRead->setChecked(settings::QuickRead());
    m_checkBoxAutoRead->setChecked(settings::AutoRead());
    m_checkBoxLoopRead->setChecked(settings::LoopRead());
    m_checkBoxHighlightRead->setChecked(settings::HighlightRead());
    // Run after the reading boxes are set, so their enabled state follows the stored Quick read
    // value.
    ApplyReadingDependencies();
}

void TPrefForm::ApplyReadingDependencies()
{
    // Only enabled state changes; checked values stay as stored. Loop and highlight follow
    // AutoRead's enabled state, not its check, so with Quick read off they stay usable even while
    // automatic reading is unchecked.
    m_checkBoxAutoRead->setEnabled(!m_checkBoxQuickRead->isChecked());
    m_checkBoxLoopRead->setEnabled(m_checkBoxAutoRead->isEnabled());
    m_checkBoxHighlightRead->setEnabled(m_checkBoxAutoRead->isEnabled());
}

void TPrefForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Refills the controls from the file each time the window appears.
    FormShow();
}

void TPrefForm::FormShow()
{
    // The general controls, sound controls and data folder refresh on every show. The Misc tab
    // refreshes only when it is current, since TabControlChange fills it whenever it is chosen.
    FillGeneral();
    RefreshSoundControls();
    m_editDataDir->setText(GetDataDirectory());
    if (m_tabs->currentIndex() == MiscTab)
        FillMisc();
}

void TPrefForm::TabControlChange(int index)
{
    // Switching to the General tab rereads nothing; only FormShow refills it.
    if (index == MiscTab)
        FillMisc();
}

void TPrefForm::btnCloseClick()
{
    close();
}

void TPrefForm::closeEvent(QCloseEvent* event)
{
    // Closing this window also closes the colour window, if one was ever made and is showing.
    if (m_colorForm && m_colorForm->isVisible())
        m_colorForm->close();
    QWidget::closeEvent(event);
}

} // namespace mivo
