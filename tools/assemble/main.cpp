// mivo-build-data: builds the shipped non-English dictionaries and assembles
// the ready program folder. The build runs it; see tools/assemble/README.md.

#include "bibleBuilder.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "dataBuildError.h"
#include "grammarBuilder.h"
#include "import/importDictionary.h"
#include "import/importError.h"
#include "outputFiles.h"
#include "programFolderAssembler.h"
#include "store/storeError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace mivo;
using namespace mivo::databuild;

namespace {

// Printed after the message of any UsageError. The commands listed here match the dispatch in
// main.
const char* const kUsage =
    "Usage: mivo-build-data [--program-dir DIR] COMMAND OPTIONS\n"
    "  grammar --source DIR --output FILE\n"
    "  import --format FORMAT --source FILE --output FILE\n"
    "  bible --books FILE --output FILE [--source-line TEXT]\n"
    "        [--text FILE | --bible-program PROGRAM [--bible-data FILE]]\n"
    "  assemble --dictionary NAME=FILE | --personal NAME (repeated, catalogue order)\n"
    "           --vocabulary FILE [--sound FILE] [--file TARGET=SOURCE ...]\n"
    "The store key is the one the program in DIR uses (its Mivo.ini, else the default).\n";

// A separate type, so main can answer a bad command line with the usage text and exit code 2 while
// other DataBuildErrors exit with 1.
class UsageError : public DataBuildError
{
public:
    using DataBuildError::DataBuildError;
};

// Options in order of appearance; an option may repeat.
struct Options
{
    // Name and value pairs in command-line order. runAssemble relies on this order for the
    // catalogue order.
    QList<QPair<QString, QString>> items;

    // The last occurrence wins, so "--output a --output b" gives b. The fallback is returned only
    // when the name never appears.
    QString value(const QString& name, const QString& fallback = QString()) const
    {
        QString found = fallback;
        for (const auto& [n, v] : items) {
            if (n == name)
                found = v;
        }
        return found;
    }
    // An option given with an empty value counts as missing.
    QString required(const QString& name) const
    {
        const QString v = value(name);
        if (v.isEmpty())
            throw UsageError(u"Missing option "_s + name);
        return v;
    }
};

Options parseOptions(const QStringList& args, const QStringList& known)
{
    Options options;
    // Arguments are read strictly in pairs, so a value is never checked against the option names:
    // "--output --source" sets output to "--source". An odd count leaves the last name without a
    // value, and that throws.
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (!known.contains(args[i]))
            throw UsageError(u"Unknown option "_s + args[i]);
        if (i + 1 >= args.size())
            throw UsageError(u"Option "_s + args[i] + u" needs a value"_s);
        options.items.append({args[i], args[i + 1]});
    }
    return options;
}

QPair<QString, QString> splitPair(const QString& text)
{
    const qsizetype eq = text.indexOf(u'=');
    // eq <= 0 rejects both a missing '=' and an empty name such as "=file". The value after '='
    // may be empty.
    if (eq <= 0)
        throw UsageError(u"NAME=VALUE expected: "_s + text);
    return {text.left(eq), text.mid(eq + 1)};
}

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DataBuildError(u"Cannot read "_s + path + u": "_s + file.errorString());
    return QString::fromUtf8(file.readAll());
}

int runGrammar(const QStringList& args, QTextStream& out)
{
    // Both options are required. The store key from settings is the pass phrase the dictionary is
    // written with.
    const Options o = parseOptions(args, {u"--source"_s, u"--output"_s});
    const QList<GrammarUnit> units = ReadGrammarUnits(o.required(u"--source"_s));
    BuildGrammarDictionary(o.required(u"--output"_s), settings::StoreKey(), units);
    out << "grammar: " << units.size() << " units\n";
    return 0;
}

int runImport(const QStringList& args, QTextStream& out)
{
    const Options o = parseOptions(args, {u"--format"_s, u"--source"_s, u"--output"_s});
    // Value-initialised, because ParseImportFormat reports an unknown name only through its return
    // value.
    ImportFormat format{};
    if (!ParseImportFormat(o.required(u"--format"_s), format))
        throw UsageError(u"Unknown import format "_s + o.value(u"--format"_s));
    const QString output = o.required(u"--output"_s);
    // The output folder is created and any old file removed here, before the conversion starts.
    PrepareOutput(output);
    const qint64 entries =
        ConvertDictionary(format, o.required(u"--source"_s), output, settings::StoreKey());
    out << QFileInfo(output).fileName() << ": " << entries << " entries\n";
    return 0;
}

int runBible(const QStringList& args, QTextStream& out)
{
    const Options o = parseOptions(args, {u"--books"_s, u"--output"_s, u"--source-line"_s,
                                          u"--text"_s, u"--bible-program"_s, u"--bible-data"_s});
    const QList<BibleBook> books = ReadBookTable(o.required(u"--books"_s));
    // --text takes precedence. Otherwise the bible program is run: "bible", looked up by QProcess,
    // unless --bible-program names another, with --bible-data passed on only when it is given.
    const QString text =
        o.value(u"--text"_s).isEmpty()
            ? DumpBibleText(o.value(u"--bible-program"_s, u"bible"_s), o.value(u"--bible-data"_s))
            : readText(o.value(u"--text"_s));
    const QList<BibleChapter> chapters = ParseBibleText(text);
    BuildBibleDictionary(
        o.required(u"--output"_s), settings::StoreKey(), books, chapters,
        o.value(u"--source-line"_s,
                u"King James Version (1769 text), Debian package bible-kjv-text"_s));
    // Counts are printed only after the dictionary has been written, since any failure above
    // throws.
    out << "Bible: " << books.size() << " books, " << chapters.size() << " chapters\n";
    return 0;
}

int runAssemble(const QStringList& args, QTextStream& out)
{
    const Options o = parseOptions(
        args, {u"--dictionary"_s, u"--personal"_s, u"--vocabulary"_s, u"--sound"_s, u"--file"_s});
    ProgramFolderPlan plan;
    plan.programDir = ProgramFolder();
    // --dictionary and --personal entries enter the plan in the order given, which becomes the
    // catalogue order. --vocabulary and --sound are read separately below.
    for (const auto& [name, value] : o.items) {
        if (name == u"--dictionary"_s) {
            const auto [dict, file] = splitPair(value);
            // A shipped dictionary has a file to copy in. A personal one has no source and is
            // kept, or created empty, by the assembler.
            plan.dictionaries.append({dict, file, false});
        } else if (name == u"--personal"_s) {
            plan.dictionaries.append({value, QString(), true});
        } else if (name == u"--file"_s) {
            plan.files.append(splitPair(value));
        }
    }
    plan.vocabulary = o.required(u"--vocabulary"_s);
    plan.sound = o.value(u"--sound"_s);
    AssembleProgramFolder(plan, settings::StoreKey());
    out << "program folder: " << plan.programDir << " (" << plan.dictionaries.size()
        << " dictionaries)\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Drops the program name. --program-dir is recognised only as the first two arguments.
    QStringList args = QCoreApplication::arguments().mid(1);
    QElapsedTimer timer;
    timer.start();
    try {
        if (args.size() >= 2 && args[0] == u"--program-dir"_s) {
            SetProgramFolder(args[1]);
            args = args.mid(2);
        }
        if (args.isEmpty())
            throw UsageError(u"No command"_s);
        const QString command = args.takeFirst();
        int rc = 0;
        // Each run function throws on failure, so when rc is set it is always 0.
        if (command == u"grammar"_s)
            rc = runGrammar(args, out);
        else if (command == u"import"_s)
            rc = runImport(args, out);
        else if (command == u"bible"_s)
            rc = runBible(args, out);
        else if (command == u"assemble"_s)
            rc = runAssemble(args, out);
        else
            throw UsageError(u"Unknown command "_s + command);
        // The elapsed time is printed only on success.
        out << "  (" << timer.elapsed() << " ms)" << Qt::endl;
        return rc;
    } catch (const UsageError& e) {
        err << e.message() << "\n" << kUsage;
        return 2;
    } catch (const ImportError& e) {
        err << "mivo-build-data: " << e.message() << Qt::endl;
    } catch (const DataBuildError& e) {
        err << "mivo-build-data: " << e.message() << Qt::endl;
    } catch (const StoreError& e) {
        err << "mivo-build-data: " << e.message() << Qt::endl;
    } catch (const std::exception& e) {
        err << "mivo-build-data: " << QString::fromUtf8(e.what()) << Qt::endl;
    }
    // Every other caught error ends here with exit code 1.
    return 1;
}
