#pragma once

#include "platform/dialogs.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;
class QTimer;

namespace mivo {

class HttpClient;
class TVoices;
class TranslationClient;

// What the quick view needs of the program; the main window fills it in.
struct QuickViewHost
{
    std::function<QString()> translationSource;
    std::function<void(const QString& text)> setTranslationSource;
    std::function<void(const QString& text, StatusTone tone)> status;
    // The translation window shows a page and is what a reading reads from.
    std::function<bool()> translationWindowIsTarget;
};

// "MIVO Quick View": a small borderless window with a selected text (the
// source) and, under it, its English rendering when the text is Vietnamese
// (the meaning), read aloud with the three voice slots. The speech engine is
// the program's; none (or one without voices) leaves the window without
// speech, saying so when asked to read.
class TFormQuickView : public QWidget
{
    Q_OBJECT

public:
    TFormQuickView(TVoices* voices, QuickViewHost host, QWidget* parent = nullptr);
    ~TFormQuickView() override;

    // Shows text (source and meaning), placed at QuickViewLeft/QuickViewTop.
    void ShowInQuickView(const QString& captured);
    // Translates text into the meaning label; false when there is no meaning.
    bool FillMeaning(const QString& text);
    // Source, switches and voice slots again; kept on screen.
    void RefreshQuickView();
    // Reads the source, its meaning or the translation source aloud with
    // CurrentVoiceSlot; false (with a warning badge) when there is nothing.
    bool ReadQuickViewText();
    // Reads text at once with slot 1 (Vietnamese text: its translation).
    void ReadNow(const QString& text);
    // With AutoRead on: reads with slot 1.
    void AutoReadTranslation();
    void StopAllSlots();

    // The text box shows text and gets the focus.
    void setSourceText(const QString& text);
    QString sourceText() const;
    QString meaningText() const;
    // A voice slot is reading.
    bool slotSpeaking() const;
    int currentVoiceSlot() const { return m_currentSlot; }
    // The main window's popup menu, as the context menu.
    void setPopupMenu(QMenu* menu) { m_popupMenu = menu; }

    // Clicks of the controls (the slot buttons, the drop-downs), for the
    // main window and its tests.
    void SlotClick(int slot);
    void ChooseVoice(int slot, const QString& displayName);
    void SwitchToTranslation();
    void HideSource(bool hide);
    void HideMeaning(bool hide);

signals:
    // "Tra Tất": the unknown words of the source text.
    void multiWordRequested(const QString& text);
    // The translation window takes text over (MiniTranslate is already off).
    void translateInWindowRequested(const QString& text);
    // The search image: the input box near the pointer.
    void inputBoxRequested();
    // The selection-lookup switch changed its setting.
    void quickLookupSwitchesChanged();
    // "Cấu hình..." of the voice menu: the reading and hotkey settings.
    void preferencesRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct VoiceSlot
    {
        QWidget* panel = nullptr;
        QLabel* image = nullptr;
        QLabel* label = nullptr;
        QLabel* accent = nullptr;
        QLabel* dropDown = nullptr;
    };
    enum class SlotPicture
    {
        Idle,
        Speaking,
    };

    void buildControls();
    void buildHeader();
    void buildVoiceMenu();
    void layOut();
    void arrangeToolRow();
    void applyPaneSwitches();
    void rewrapMeaning();
    void place();
    void updateSwitchImages();
    void refreshVoiceSlots();
    void setSlotPicture(int slot, SlotPicture picture);
    void onSpeechFinished();
    void resizeByProgram(const QSize& size);
    bool meaningAbsent() const;
    bool speak(const QString& text, int slot);
    // The English text to read for a Vietnamese text, or the budget sentence.
    QString translationToRead(const QString& text);
    void storePosition();

    TVoices* m_voices;
    QuickViewHost m_host;
    HttpClient* m_http = nullptr;
    std::unique_ptr<TranslationClient> m_translator;

    QWidget* m_client = nullptr;
    QWidget* m_panelMoveTop = nullptr;
    QWidget* m_panelMoveBottom = nullptr;
    QWidget* m_panelHeader = nullptr;
    QLabel* m_googleOn = nullptr;
    QLabel* m_googleOff = nullptr;
    QLabel* m_imageSwitch = nullptr;
    std::array<VoiceSlot, 3> m_slots;
    QWidget* m_panelTool = nullptr;
    QLabel* m_imageSearch = nullptr;
    QLabel* m_imageMinimize = nullptr;
    QLabel* m_imageMaximize = nullptr;
    QLabel* m_imageRestore = nullptr;
    QLabel* m_imageClose = nullptr;
    QLabel* m_imageAutoHide = nullptr;
    QLabel* m_imageStopAutoHide = nullptr;
    QPushButton* m_btnMultiSearch = nullptr;
    QLabel* m_switchSource = nullptr;
    QLabel* m_switchMeaning = nullptr;
    QWidget* m_panelMeaning = nullptr;
    QLabel* m_labelMeaning = nullptr;
    QPushButton* m_btnGoogleTranslate = nullptr;
    QWidget* m_panelSource = nullptr;
    QTextEdit* m_reText = nullptr;
    QMenu* m_popupVoice = nullptr;
    QMenu* m_popupMenu = nullptr;
    QTimer* m_loopTimer = nullptr;
    QTimer* m_positionTimer = nullptr; // stores the position once a drag has settled
    bool m_placing = false;            // the program moves the window

    QString m_cachedTranslation;
    bool m_programResizing = false;
    bool m_firstResizeSeen = false;
    int m_currentSlot = 0;  // CurrentVoiceSlot
    int m_speakingSlot = 0; // the slot whose reading is on
    QString m_meaning;      // the translation before wrapping
};

} // namespace mivo
