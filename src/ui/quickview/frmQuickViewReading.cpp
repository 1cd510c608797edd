// The quick view's meaning, refresh and reading: the translation of the
// source, the three voice slots and their menu.

#include "audio/voices.h"
#include "config/mivoError.h"
#include "config/settings.h"
#include "net/translationClient.h"
#include "net/vendorService.h"
#include "text/vietnamese.h"
#include "ui/quickview/frmQuickView.h"
#include "ui/quickview/quickViewLayout.h"

#include <QActionGroup>
#include <QCursor>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// Spoken in place of a translation when the translator reports the day's budget as spent (see
// translationToRead).
const QString kBudgetSentence = u"Mivo stops speaking because your today quota is over limit!"_s;
const QString kNothingToRead = u"Vui lòng nhập đoạn văn bạn muốn nghe!"_s;
const QString kChooseVoice = u"Vui lòng bấm \"chọn...\" để chọn giọng đọc!"_s;
const QString kVoiceError = u"Giọng lỗi. Vui lòng chọn giọng đọc khác:\n\r"_s;
// Pause after a reading ends before the loop timer fires when LoopRead is on. speak and
// StopAllSlots stop the timer, so a pending repeat never overlaps a new reading.
constexpr int kLoopPauseMs = 3000;

bool isVietnamese(const QString& text)
{
    // Every Vietnamese test in this file goes through here with the same fixed second argument.
    return IsVietnameseText(text, u"AVA"_s);
}

} // namespace

QString TFormQuickView::sourceText() const
{
    return m_reText->toPlainText();
}

QString TFormQuickView::meaningText() const
{
    return m_labelMeaning->text();
}

void TFormQuickView::setSourceText(const QString& text)
{
    m_reText->setPlainText(text);
    m_reText->setFocus();
}

bool TFormQuickView::FillMeaning(const QString& text)
{
    // Cleared first, so a reading of the new text can never reuse the previous text's translation.
    m_cachedTranslation.clear();
    if (!settings::Display().showMeaning) {
        m_meaning.clear();
        m_labelMeaning->clear();
        m_labelMeaning->setToolTip(QString());
        return true;
    }
    QString query = text;
    // The typographic apostrophe is replaced by a plain one before the text is sent for
    // translation.
    query.replace(u'’', u'\'');
    const TranslationResult r = m_translator->TranslateText(query);
    // The web translation is the way on while today's characters are spent.
    m_btnGoogleTranslate->setVisible(r.status == TranslationStatus::BudgetSpent);
    // Refusals and failures leave the meaning empty: only the source shows.
    if (!r.ok() || r.text.trimmed().isEmpty())
        return false;
    // The unwrapped text is kept so that rewrapMeaning can wrap it again on a resize, and
    // ReadQuickViewText can read it without the label's breaks.
    m_meaning = r.text;
    rewrapMeaning();
    // The text box is reloaded from the host's source, which holds plain line breaks rather than
    // the " <br/> " marks of text.
    m_reText->setPlainText(m_host.translationSource());
    return true;
}

void TFormQuickView::rewrapMeaning()
{
    if (m_meaning.isEmpty())
        return;
    // Example: a 425-pixel window and a 10-pixel "m" give (425 - 25) / 10 = 40 characters per
    // line.
    const int lineLength =
        MeaningLineLength(width(), QFontMetrics(m_labelMeaning->font()).horizontalAdvance(u'm'));
    const QString wrapped = WrapMeaning(m_meaning, lineLength);
    m_labelMeaning->setText(wrapped);
    m_labelMeaning->setToolTip(wrapped);
}

void TFormQuickView::ShowInQuickView(const QString& captured)
{
    // A captured text ends with a line break, which is no part of it.
    const QString text = captured.trimmed();
    // Set before FillMeaning, which reloads the text box from the host's source.
    m_host.setTranslationSource(text);
    QString lines = text;
    // "\r\n" is replaced before "\n", so a Windows line break becomes one marker, not two.
    lines.replace(u"\r\n"_s, u" <br/> "_s);
    lines.replace(u'\n', u" <br/> "_s);
    if (!FillMeaning(lines)) {
        // A failed translation leaves the earlier meaning in m_meaning, so it is cleared here to
        // keep the last text's meaning off screen.
        m_meaning.clear();
        m_labelMeaning->clear();
        m_labelMeaning->setToolTip(QString());
    }
    layOut();
    place();
    if (isMinimized())
        showNormal();
    // A window already on screen is refreshed in place; a hidden one is only shown.
    if (isVisible())
        RefreshQuickView();
    else
        show();
}

void TFormQuickView::RefreshQuickView()
{
    m_cachedTranslation.clear();
    m_reText->setPlainText(m_host.translationSource());
    updateSwitchImages();
    // With auto-close on, or the window hidden, a reading in progress goes on and only the other
    // slots are reset; otherwise every reading is stopped.
    if (settings::Display().quickViewAutoCloseEnabled || !isVisible()) {
        for (int slot = 1; slot <= 3; ++slot)
            if (slot != m_speakingSlot)
                setSlotPicture(slot, SlotPicture::Idle);
    } else {
        StopAllSlots();
    }
    if (settings::Display().showSource)
        m_reText->setFocus();
    // The cursor goes back to the start so the first line of a long text is in view.
    QTextCursor start = m_reText->textCursor();
    start.movePosition(QTextCursor::Start);
    m_reText->setTextCursor(start);
    m_reText->ensureCursorVisible();
    m_switchSource->hide();
    m_switchMeaning->hide();
    // Runs after the text box is filled, since the auto-read may read sourceText().
    AutoReadTranslation();
    if (const QScreen* screen = this->screen()) {
        const QRect kept = KeptOnScreen(geometry(), screen->availableGeometry());
        if (kept.topLeft() != pos()) {
            // m_placing marks this as the program's own move rather than a drag by the user.
            m_placing = true;
            move(kept.topLeft());
            m_placing = false;
        }
    }
}

QString TFormQuickView::translationToRead(const QString& text)
{
    const TranslationResult r = m_translator->TranslateText(text);
    if (r.status == TranslationStatus::BudgetSpent) {
        // The web translation button is shown as the way on while the reading speaks
        // kBudgetSentence.
        m_btnGoogleTranslate->show();
        return kBudgetSentence;
    }
    // A failed translation reads nothing rather than an error text.
    return r.ok() ? r.text : QString();
}

bool TFormQuickView::ReadQuickViewText()
{
    const QString source = sourceText();
    const bool sourceVietnamese = isVietnamese(source);
    QString text;
    // With MiniTranslate on or the quick view active, the text box is read: as it stands, or its
    // meaning when it is Vietnamese. Otherwise the host's translation source is read, translated
    // when it is Vietnamese.
    if (settings::MiniTranslate() || isActiveWindow()) {
        text = source;
        if (sourceVietnamese) {
            // The meaning as the service gave it, without the label's wrapping.
            text = QString(m_meaning).replace(u"<br/>"_s, u"\n"_s).simplified();
            if (text.isEmpty()) {
                // An empty meaning (showMeaning off, or a failed translation) means translating
                // here. With LoopRead on, the cached result is reused so each repeat does not
                // translate again.
                if (settings::LoopRead() && !m_cachedTranslation.isEmpty())
                    text = m_cachedTranslation;
                else
                    text = m_cachedTranslation = translationToRead(source);
            }
        }
    } else {
        text = m_host.translationSource();
        if (isVietnamese(text))
            text = translationToRead(text);
    }
    // A blank result falls back to the source only when the source is not Vietnamese, so
    // Vietnamese text is never read untranslated.
    if (text.trimmed().isEmpty() && !sourceVietnamese)
        text = source;
    if (text.trimmed().isEmpty()) {
        if (m_host.status)
            m_host.status(kNothingToRead, StatusTone::Warning);
        return false;
    }
    // Slot 0 means no slot has been chosen yet, so slot 1 reads.
    return speak(text, m_currentSlot == 0 ? 1 : m_currentSlot);
}

bool TFormQuickView::speak(const QString& text, int slot)
{
    if (!m_voices || !m_voices->available()) {
        if (m_host.status)
            m_host.status(TVoices::unavailableMessage(), StatusTone::Warning);
        return false;
    }
    // The loop timer is stopped so a pending repeat cannot start a second reading.
    m_loopTimer->stop();
    m_speakingSlot = slot;
    setSlotPicture(slot, SlotPicture::Speaking);
    if (!m_voices->SpeakText(text, slot)) {
        // On failure the slot is marked idle again, so slotSpeaking and onSpeechFinished see no
        // reading.
        m_speakingSlot = 0;
        setSlotPicture(slot, SlotPicture::Idle);
        if (m_host.status)
            m_host.status(kVoiceError + m_voices->engineName(), StatusTone::Warning);
        return false;
    }
    return true;
}

void TFormQuickView::ReadNow(const QString& text)
{
    QString spoken = text;
    if (isVietnamese(spoken))
        spoken = translationToRead(spoken);
    // The status and the stop happen even when there is nothing to speak, so ReadNow always ends
    // any current reading.
    if (m_host.status)
        m_host.status(u"Đọc ngay..."_s, StatusTone::Success);
    StopAllSlots();
    if (!spoken.trimmed().isEmpty())
        speak(spoken, 1);
}

void TFormQuickView::AutoReadTranslation()
{
    if (!settings::AutoRead())
        return;
    // A null translationWindowIsTarget counts as false, so the quick view's own text box decides.
    // The reading always uses slot 1.
    const bool target = m_host.translationWindowIsTarget && m_host.translationWindowIsTarget();
    if ((target && !m_host.translationSource().isEmpty()) || (!target && !sourceText().isEmpty())) {
        StopAllSlots();
        m_currentSlot = 1;
        ReadQuickViewText();
    }
}

bool TFormQuickView::slotSpeaking() const
{
    // True only while one of this window's slots is marked and the engine reports speech.
    return m_speakingSlot != 0 && m_voices && m_voices->isSpeaking();
}

void TFormQuickView::StopAllSlots()
{
    m_loopTimer->stop();
    // The engine is stopped only when one of this window's slots is reading.
    if (m_speakingSlot != 0 && m_voices)
        m_voices->StopSpeaking();
    m_speakingSlot = 0;
    for (int slot = 1; slot <= 3; ++slot)
        setSlotPicture(slot, SlotPicture::Idle);
}

void TFormQuickView::onSpeechFinished()
{
    if (m_speakingSlot == 0)
        return;
    // Without LoopRead, or when speakingStopped reports the stop, the slot goes idle. Otherwise it
    // stays marked as speaking and the loop timer waits kLoopPauseMs (3 s).
    if (!settings::LoopRead() || m_voices->speakingStopped()) {
        setSlotPicture(m_speakingSlot, SlotPicture::Idle);
        m_speakingSlot = 0;
        return;
    }
    m_loopTimer->start(kLoopPauseMs);
}

void TFormQuickView::SlotClick(int slot)
{
    m_cachedTranslation.clear();
    // Clicking the slot that is reading stops it. A slot with no stored voice only prompts the
    // user to choose one.
    if (m_speakingSlot == slot && slotSpeaking()) {
        StopAllSlots();
        return;
    }
    if (settings::Voice(slot).isEmpty()) {
        if (m_host.status)
            m_host.status(kChooseVoice, StatusTone::Warning);
        return;
    }
    StopAllSlots();
    m_currentSlot = slot;
    ReadQuickViewText();
}

void TFormQuickView::setSlotPicture(int slot, SlotPicture picture)
{
    // slot is 1-based (1 to 3); it indexes m_slots at slot - 1.
    QLabel* image = m_slots[slot - 1].image;
    const QString stored = settings::Voice(slot);
    if (picture == SlotPicture::Speaking) {
        image->setText(u"■"_s);
        image->setToolTip(u"Dừng"_s);
    } else if (stored.isEmpty()) {
        image->setText(u"▷"_s);
        image->setToolTip(u"Vui lòng click để chọn giọng đọc"_s);
    } else if (SlotLabels(stored).female) {
        image->setText(u"♀▶"_s);
        image->setToolTip(u"Nghe (giọng Nữ)"_s);
    } else {
        image->setText(u"♂▶"_s);
        image->setToolTip(u"Nghe (giọng Nam)"_s);
    }
}

void TFormQuickView::refreshVoiceSlots()
{
    for (int i = 0; i < 3; ++i) {
        const VoiceSlot& slot = m_slots[i];
        const QString stored = settings::Voice(i + 1);
        const VoiceSlotLabels labels = SlotLabels(stored);
        slot.label->setText(labels.label);
        slot.accent->setText(stored.isEmpty() ? QString() : labels.accent);
        // "us" and "uk" accents get their own colours, and any other accent, an empty one
        // included, is green.
        const QString colour = labels.accent == u"us"_s   ? u"#a20000"_s
                               : labels.accent == u"uk"_s ? u"#273c83"_s
                                                          : u"#008000"_s;
        slot.accent->setStyleSheet(u"color: "_s + colour + u";"_s);
        setSlotPicture(i + 1, m_speakingSlot == i + 1 ? SlotPicture::Speaking : SlotPicture::Idle);
    }
}

void TFormQuickView::buildVoiceMenu()
{
    m_popupVoice->clear();
    QAction* configure = m_popupVoice->addAction(u"Cấu hình..."_s);
    configure->setObjectName(u"mnuVoiceConfigure"_s);
    connect(configure, &QAction::triggered, this, &TFormQuickView::preferencesRequested);
    m_popupVoice->addSeparator();
    // With no current slot (0) nothing is checked, and the items carry slot 0, which ChooseVoice
    // ignores.
    const QString chosen = m_currentSlot > 0 ? settings::Voice(m_currentSlot) : QString();
    const QStringList names = m_voices ? m_voices->displayNames() : QStringList();
    for (const QString& name : names) {
        QAction* item = m_popupVoice->addAction(name);
        item->setCheckable(true);
        item->setChecked(name == chosen);
        // The slot is captured when the menu is built. An item keeps writing that slot even if the
        // current slot changes before it is clicked.
        const int slot = m_currentSlot;
        connect(item, &QAction::triggered, this, [this, slot, name] { ChooseVoice(slot, name); });
    }
    m_popupVoice->addSeparator();
    QAction* help = m_popupVoice->addAction(u"Hướng dẫn thêm giọng đọc..."_s);
    connect(help, &QAction::triggered, this,
            [] { QDesktopServices::openUrl(QUrl(VendorService::FromSettings().voiceHelpUrl())); });
}

void TFormQuickView::ChooseVoice(int slot, const QString& displayName)
{
    if (slot < 1 || slot > 3)
        return;
    QString name = displayName;
    // Ampersands, which Qt menus use to mark shortcut letters, are removed before the name is
    // stored.
    name.remove(u'&');
    try {
        settings::SetVoice(slot, name);
    } catch (const std::exception& e) {
        if (m_host.status)
            m_host.status(ReportError(e), StatusTone::Error);
        return;
    }
    refreshVoiceSlots();
    if (settings::MiniTranslate()) {
        const QLabel* label = m_slots[slot - 1].label;
        // With MiniTranslate on, the pointer moves to the right end of the chosen slot's label, 15
        // pixels down.
        QCursor::setPos(label->mapToGlobal(QPoint(label->width(), 15)));
    }
    // A new voice reads the source at once when there is text, and that slot becomes the current
    // slot.
    if (!sourceText().isEmpty()) {
        StopAllSlots();
        m_currentSlot = slot;
        ReadQuickViewText();
    }
}

void TFormQuickView::SwitchToTranslation()
{
    // The text is taken before close() and passed to the host and the translation window.
    const QString text = sourceText();
    close();
    try {
        settings::SetMiniTranslate(false);
    } catch (const std::exception& e) {
        // A failure to store the setting is reported, and the switch still goes ahead.
        ReportError(e);
    }
    m_host.setTranslationSource(text);
    emit translateInWindowRequested(text);
    AutoReadTranslation();
}

} // namespace mivo
