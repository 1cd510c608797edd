// The command buttons the hook helper presses (one caption per line on the
// instance socket), the quick lookups they start, the "/" launcher and the
// translation window.

#include "config/mivoError.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "dispatch/shortcutLauncher.h"
#include "net/vendorService.h"
#include "net/webHosts.h"
#include "platform/capturedText.h"
#include "platform/clipboard.h"
#include "platform/helperProcess.h"
#include "store/lookup.h"
#include "store/stores.h"
#include "text/textHelpers.h"
#include "text/vietnamese.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/main/frmMain.h"
#include "ui/quickview/frmQuickView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <utility>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// Shown as a status error when the hook helper cannot start; the helper's failure handler adds its
// reason after a "\n\r".
const QString kHelperError = u"Từ điển Mivo phát hiện lỗi:\n\rKhông thể chạy chương trình phím "
                             u"nóng mivh để tra nhanh bằng nhấp đôi chuột và Alt+Space!"_s;
// Shown by the "SecondStart" command after the existing box is brought back on screen.
const QString kRunningNotice = u"Mivo đang chạy ở chế độ ẩn - tra nhanh bằng gõ đúp Ctrl. \n\rBạn "
                               u"hãy gõ Alt+Space để kích hoạt."_s;

// Sets a flag for the life of a scope.
class FlagScope
{
public:
    // The constructor sets the flag and the destructor clears it, so the flag drops even when the
    // scope is left by a return or an exception. It is cleared to false rather than restored, so
    // nested scopes on one flag end it at the first exit.
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    // Copying is deleted so that no second object could clear the flag early.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

// Captured text as the box takes it: trimmed, without "|".
QString boxText(QString text)
{
    // Bars are removed before trimming, so " run| " gives "run".
    text.remove(u'|');
    return text.trimmed();
}

} // namespace

// Returns the helper's capture file when TakeCapturedFile yields one, else the clipboard text
// passed through CleanCapturedText.
QString TMainForm::CapturedText()
{
    // The helper's file first; it is consumed so that a capture counts once.
    if (std::optional<QString> fromFile = TakeCapturedFile(ProgramFolder()))
        return *fromFile;
    return CleanCapturedText(GetClipboardText());
}

// Captions are matched exactly and case-sensitively; an unknown caption passes every branch and
// does nothing.
void TMainForm::RunCommand(const QString& caption)
{
    try {
        if (caption == u"Quick"_s) {
            QuickLookup(1);
        } else if (caption == u"Select"_s) {
            QuickLookup(2);
        } else if (caption == u"Auto"_s) {
            // The captured text is looked up without the quick trigger, and only when something is
            // left after boxText strips bars and spaces.
            const QString text = boxText(CapturedText());
            if (!text.isEmpty())
                Lookup({.text = text});
        } else if (caption == u"Multi"_s) {
            MultiWordLookup(CapturedText());
        } else if (caption == u"Read"_s) {
            // QuickCommandActive stays set only while the text is being read.
            const FlagScope active(QuickCommandActive);
            ReadCapturedText(CapturedText());
        } else if (caption == u"Mini"_s) {
            // The helper captures with this gesture too: the file goes, unused.
            CapturedText();
            // quickView() creates the window on first use. A minimized window is restored first,
            // so the visibility check that follows chooses between refreshing the view and showing
            // it for the first time.
            TFormQuickView* view = quickView();
            if (view->isMinimized())
                view->showNormal();
            if (view->isVisible())
                view->RefreshQuickView();
            else
                view->show();
        } else if (caption == u"ConfigMivo"_s) {
            ShowPreferences(0);
        } else if (caption == u"Google"_s) {
            const QString text = CapturedText();
            // Only shows the translation address as a message: the host from settings, fixed
            // English-to-Vietnamese parameters, and the captured text encoded by UrlEncodeQuery.
            m_dialogs.showMessage(MessageKind::Information,
                                  WebHosts::FromSettings().translation +
                                      u"/#view=home&op=translate&sl=en&tl=vi&text="_s +
                                      UrlEncodeQuery(text));
        } else if (caption == u"Detect"_s) {
            // Right after a phrase went to translation the pop-ups stay once;
            // a voice that reads keeps them too.
            if (std::exchange(m_placeBelowInputBox, false))
                return;
            // The exchange clears the flag whether or not it was set, so only the first "Detect"
            // after a translated phrase is skipped. A speaking quick view also keeps both windows
            // open.
            if (m_quickView && m_quickView->slotSpeaking())
                return;
            if (m_quickView && m_quickView->isVisible())
                m_quickView->close();
            if (m_desc && m_desc->isVisible())
                m_desc->close();
        } else if (caption == u"ShowInput"_s) {
            ShowInputBox();
        } else if (caption == u"SecondStart"_s) {
            // Does the same as "ShowInput" and adds the running notice.
            ShowInputBox();
            ShowStatusNotice(kRunningNotice);
        }
    } catch (const std::exception& e) {
        // A command comes from outside: whatever it meets, the program stays.
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
    }
}

// Kind 1 treats the capture as English. Kind 2 asks the node store whether the normalized text is
// a headword of "AVA"; a store error leaves it non-English, so the text goes on to translation.
void TMainForm::QuickLookup(int kind)
{
    // The flag stays set through every lookup below, so a lookup that finds nothing ends silently;
    // the scope clears it on each return.
    const FlagScope active(QuickCommandActive);
    const QString text = CapturedText();
    if (text.trimmed().isEmpty())
        return;
    // With QuickRead on, a quick lookup only reads the text, before any English test is made.
    if (settings::QuickRead()) {
        ReadCapturedText(text);
        return;
    }
    bool english = kind == 1;
    if (!english) {
        try {
            english = HasHeadword(m_stores.nodes(), NormalizeQuery(text), u"AVA"_s);
        } catch (const std::exception& e) {
            ReportError(e);
        }
    }
    if (english) {
        const LookupOutcome r = Lookup({.text = text, .trigger = LookupTrigger::Quick});
        // The definition window is raised only for an entry or list page that has a title.
        if ((r.kind == OutcomeKind::EntryPage || r.kind == OutcomeKind::ListPage) &&
            !r.entry.title.isEmpty())
            bringDefinitionToFront();
        return;
    }
    // With MiniTranslate on, non-English text goes to the quick view instead of the translation
    // window.
    if (settings::MiniTranslate()) {
        quickView()->ShowInQuickView(text);
        return;
    }
    if (m_quickView && m_quickView->isVisible())
        m_quickView->setSourceText(text.trimmed());
    // Offline, the English words of the text are shown instead (found only then).
    m_translationFallback = {};
    // The fallback state is reset before each translation: an empty word set, the raw text whose
    // words are found only if the page fails, and not-found switched off.
    m_translationFallbackText = text;
    m_translationFallbackNotFound = false;
    m_translationPending = true;
    TranslateInWindow(text);
    if (settings::AutoRead())
        quickView()->AutoReadTranslation();
    if (m_translation && m_translation->isMinimized())
        m_translation->showNormal();
}

// Empty text after trimming is ignored. The quick view's source text is replaced only when the
// view is visible.
void TMainForm::ReadCapturedText(const QString& captured)
{
    const QString text = captured.trimmed();
    if (text.isEmpty())
        return;
    TFormQuickView* view = quickView();
    view->ReadNow(text);
    if (view->isVisible())
        view->setSourceText(text);
}

void TMainForm::bringDefinitionToFront()
{
    // Only a definition window that is already visible is restored and raised; a hidden one stays
    // hidden.
    if (!m_desc || !m_desc->isVisible())
        return;
    if (m_desc->isMinimized())
        m_desc->showNormal();
    m_desc->raise();
    m_desc->activateWindow();
}

void TMainForm::StartQuickLookup()
{
    // On the first run the box goes to half the screen's width and a fourteenth of its height. For
    // example, an available area of 1920x1040 has right 1919 and bottom 1039, which gives x=959
    // and y=74.
    if (settings::FirstTime()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen, a 1024x768 area is assumed.
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        move(area.right() / 2, area.bottom() / 14);
        m_hidden = false;
        // A failure to store the flag is reported, and the start continues.
        try {
            settings::SetFirstTime(false);
        } catch (const std::exception& e) {
            ReportError(e);
        }
        // Flags first: changing them on a shown window makes a new one.
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // The box shows without taking focus. The attribute is cleared right after, so later shows
        // activate the box.
        setAttribute(Qt::WA_ShowWithoutActivating);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
        // The box is on screen first; a helper that cannot run says so later.
        QTimer::singleShot(0, this, [this] {
            if (m_helper && !m_helper->StartHelper())
                ShowStatusError(kHelperError);
        });
        return;
    }
    // On later starts, a running helper means the box is hidden and then shown in that hidden
    // state; otherwise the box comes back with the error.
    if (m_helper && m_helper->StartHelper()) {
        HideMivo();
        show();
    } else {
        ShowInputBox();
        ShowStatusError(kHelperError);
    }
}

void TMainForm::setHookHelper(HelperProcess* helper)
{
    // Drops the old helper's connections to this form; a null helper only detaches.
    if (m_helper)
        m_helper->disconnect(this);
    m_helper = helper;
    if (!m_helper)
        return;
    connect(m_helper, &HelperProcess::failed, this, [this](const QString& reason) {
        // Typed lookups still work: the box comes back for them.
        ShowInputBox();
        ShowStatusError(kHelperError + u"\n\r"_s + reason);
    });
}

void TMainForm::restartHelper()
{
    if (m_helper)
        m_helper->RestartHelper();
}

bool TMainForm::RunShortcut(QChar key)
{
    // The key is mapped with site hosts and the vendor service from settings. Every kind except
    // None counts as handled, even when the program then fails to start.
    const ShortcutAction action =
        ShortcutFor(key, WebHosts::FromSettings(), VendorService::FromSettings());
    switch (action.kind) {
    case ShortcutAction::Kind::None:
        return false;
    case ShortcutAction::Kind::Site:
        openAddress(action.address);
        return true;
    case ShortcutAction::Kind::Helper:
        RunDrillSwitch(action.helperArgument);
        return true;
    case ShortcutAction::Kind::Program: {
        const QStringList command = FindInstalledProgram(action.programs);
        // An empty command means no installed program was found. That case, like a failed detached
        // start in the home folder, shows a warning that names the program.
        if (command.isEmpty() ||
            !QProcess::startDetached(command.front(), command.mid(1), QDir::homePath()))
            ShowStatusWarning(u"Máy bạn chưa cài "_s + action.what + u"."_s);
        return true;
    }
    }
    return false;
}

void TMainForm::RunDrillSwitch(const QString& argument)
{
    // "-h" checks quietly, so with that switch a missing pravo gives no message.
    if (!requirePravo(argument == u"-h"_s))
        return;
    // Uses the helper's own executable when one is set, else "mivh" beside the application; it
    // runs in the program folder.
    const QString helper =
        m_helper ? m_helper->executable() : QCoreApplication::applicationDirPath() + u"/mivh"_s;
    if (!QProcess::startDetached(helper, {argument}, ProgramFolder()))
        ShowStatusWarning(u"Không chạy được mivh để gọi Pravo."_s);
}

void TMainForm::TranslateInWindow(const QString& text)
{
    // An empty address leaves both the translation source and the window untouched.
    const QString address = m_lookup.TranslationPageAddress(text);
    if (address.isEmpty())
        return;
    m_lookup.setTranslationSource(text);
    OpenTranslationWindow(address);
}

void TMainForm::OpenTranslationWindow(const QString& address)
{
    // translationWindow() creates the window on first use; it is set to translation mode before
    // the address loads.
    TfrmWordDesc* window = translationWindow();
    window->setMode(kModeTranslation);
    window->ShowAddress(QUrl(address));
}

} // namespace mivo
