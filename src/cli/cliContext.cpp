/*
 * Parses one subcommand's arguments in place and opens the stores lazily. takeOption and takeFlag
 * remove what they find from m_args, looking only before the first "--". takeArgument then
 * consumes positionals from the front, and expectNoMoreArguments rejects whatever is left. A
 * command must therefore take its options and flags before its positionals, or takeArgument would
 * reject "--name" as an unknown option. The stores open on the first stores() call and close in
 * the destructor; their notices reach standard error through ConsoleDialogs.
 */
#include "cli/cliContext.h"

#include "config/dictionaryNames.h"
#include "dispatch/noticeText.h"

#include <cstdio>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mivo::cli {

// m_dialogs keeps a reference to m_err, which is declared before it and so already exists when the
// dialogs are built.
CliContext::CliContext(QStringList args)
    : m_args(std::move(args)), m_out(stdout), m_err(stderr), m_dialogs(m_err)
{
}

CliContext::~CliContext()
{
    // m_stores is set only after OpenStores succeeded, so a failed open leaves nothing to close
    // here.
    if (m_stores)
        m_stores->CloseStores();
    m_out.flush();
    m_err.flush();
}

QString ShownArgument(const QString& text)
{
    constexpr qsizetype kShown = 60;
    if (text.size() <= kShown)
        return text;
    // The length is QString::size, in UTF-16 units: a 75-unit text becomes its first 60 units,
    // then "… (75 ký tự)".
    return text.left(kShown) + u"… ("_s + QString::number(text.size()) + u" ký tự)"_s;
}

qsizetype CliContext::optionsEnd() const
{
    const qsizetype end = m_args.indexOf(u"--"_s);
    // Example: ["--dict", "x", "--", "--dict"] gives 2, so the second "--dict" is text and not an
    // option.
    return end < 0 ? m_args.size() : end;
}

QString CliContext::takeOption(const QString& name, const QString& fallback)
{
    // indexOf finds the first occurrence only; a repeated option leaves its later copy for the
    // next call.
    const qsizetype i = m_args.indexOf(name);
    if (i < 0 || i >= optionsEnd())
        return fallback;
    if (i + 1 >= m_args.size())
        throw UsageError(u"Thiếu giá trị cho "_s + name);
    const QString value = m_args.at(i + 1);
    if (value.isEmpty())
        throw UsageError(u"Giá trị của "_s + name + u" trống"_s);
    // Removes the name and its value together: ["--dict", "Oxford", "hello"] returns "Oxford" and
    // leaves ["hello"]. A value that starts with "-" is accepted as it is.
    m_args.remove(i, 2);
    return value;
}

bool CliContext::takeFlag(const QString& name)
{
    bool found = false;
    // Walks backwards, so removeAt never shifts an index still to be visited; every copy before
    // "--" is removed.
    for (qsizetype i = optionsEnd() - 1; i >= 0; --i) {
        if (m_args.at(i) == name) {
            m_args.removeAt(i);
            found = true;
        }
    }
    return found;
}

QString CliContext::takeArgument(const QString& what)
{
    // "--" ends the options: what follows is taken as it is ("-ing").
    if (!m_args.isEmpty() && m_args.first() == u"--"_s) {
        m_args.removeFirst();
        // m_literal stays set, so every later positional is also taken as it is. A "--" is
        // recognised only when it comes first.
        m_literal = true;
    }
    if (m_args.isEmpty())
        throw UsageError(u"Thiếu "_s + what);
    const QString& next = m_args.first();
    // Options hold no blanks: "-- hello there" is a text to speak.
    const bool blank = std::any_of(next.cbegin(), next.cend(), [](QChar c) { return c.isSpace(); });
    // size() > 1 lets a lone "-" through as an ordinary argument.
    if (!m_literal && !blank && next.size() > 1 && next.startsWith(u'-'))
        throw UsageError(u"Không có tùy chọn "_s + ShownArgument(next) +
                         u" (một từ bắt đầu bằng \"-\" đặt sau \"--\")"_s);
    return m_args.takeFirst();
}

void CliContext::expectNoMoreArguments()
{
    if (!m_args.isEmpty())
        throw UsageError(u"Tham số thừa: "_s + ShownArgument(m_args.join(u' ')));
}

QString CliContext::chosenDictionary()
{
    const QString automatic = kAuto;
    TNodesDatabase& nodes = stores().nodes();
    // stores() runs before the option is read, so the stores are open even when --dict is given.
    QString name = takeOption(u"--dict"_s);
    if (name.isEmpty())
        name = nodes.CurrentDictionary();
    if (name.isEmpty())
        name = automatic;
    if (name != automatic) {
        // Attaching may produce notices (for example for a dictionary attached on demand); they
        // are printed at once, before the check below can throw.
        nodes.EnsureAttached(name);
        tell(nodes.TakeNotices());
    }
    if (name != automatic && !nodes.IsAttached(name))
        throw UsageError(u"Không có từ điển \""_s + name + u"\" (hoặc từ điển đang ẩn)."_s);
    return name;
}

void CliContext::tell(const Notices& notices)
{
    for (const Notice& notice : notices)
        m_dialogs.showMessage(NoticeSeverity(notice), NoticeText(notice));
}

void CliContext::tellPending()
{
    if (m_stores)
        tell(m_stores->nodes().TakeNotices());
}

Stores& CliContext::stores(Stores::Attach attach)
{
    // The attach mode counts only on the first call; later calls return the same stores whatever
    // they pass.
    if (!m_stores) {
        auto stores = std::make_unique<Stores>();
        const OpenReport opened = stores->OpenStores(attach);
        tell(opened.notices);
        // The notices are printed before the throw, so the user sees the reasons. The local
        // unique_ptr then discards the failed stores, and m_stores stays empty, so a later call
        // tries again.
        if (!opened.ok)
            throw MivoError(u"Không mở được dữ liệu của chương trình."_s,
                            u"The stores could not be opened (see the messages above)"_s);
        m_stores = std::move(stores);
    }
    return *m_stores;
}

} // namespace mivo::cli
