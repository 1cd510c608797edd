// Where the program's data is and which dictionaries it uses.

#include "cli/cliContext.h"
#include "cli/commandRegistry.h"
#include "config/dataDirectory.h"
#include "config/programFolder.h"
#include "store/catalogue.h"

using namespace Qt::StringLiterals;

namespace mivo::cli {
namespace {

int runInfo(CliContext& ctx)
{
    // Nothing may follow the command name.
    ctx.expectNoMoreArguments();
    QTextStream& out = ctx.out();
    out << "Thư mục chương trình: " << ProgramFolder() << '\n';
    Stores& stores = ctx.stores();
    out << "Thư mục dữ liệu: " << GetDataDirectory() << '\n';
    out << "Từ điển đang chọn: " << stores.nodes().CurrentDictionary() << '\n';
    out << "Các từ điển (" << DictionaryList().size() << "):\n";
    for (const TDictRec& d : DictionaryList()) {
        // A dictionary that is in the catalogue but not attached to the nodes store is still
        // listed, with the entry count from its record, and is marked as one that could not be
        // opened.
        out << "  " << d.name << " — " << d.num << " mục"
            << (stores.nodes().IsAttached(d.name) ? "" : " (không mở được)") << '\n';
    }
    out.flush();
    return 0;
}

// The usage text is empty because the command takes no arguments.
const CommandRegistrar infoCommand({u"info"_s, QString(),
                                    u"thư mục, từ điển đang dùng và số mục của mỗi từ điển"_s,
                                    runInfo});

} // namespace
} // namespace mivo::cli
