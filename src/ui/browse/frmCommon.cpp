/*
 * Builds the core-vocabulary browser: a search field and a learned-state drop-down above a row-id
 * grid, whose TCommonModel reads each row through m_query when it paints it. Both controls call
 * EditTitleChange on every change; FilterResult copies them into m_cond, and LoadTable has the
 * grid load the matching row ids, then reports count and time in the status bar. A press on "Biết"
 * writes the new learned state through the dictionary and history stores first, then patches every
 * cached row of that word and repaints, so the grid agrees without a reload.
 */
#include "ui/browse/frmCommon.h"

#include "config/dictionaryNames.h"
#include "config/mivoError.h"
#include "platform/dialogs.h"
#include "store/learnedWords.h"
#include "store/stores.h"
#include "ui/browse/browseControls.h"
#include "ui/browse/commonModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// The two learned values as the grid shows them; toggleLearned compares with kLearned only, so any
// other value counts as not learned.
const QString kLearned = u"rồi"_s;
const QString kNotLearned = u"chưa"_s;

} // namespace

// m_query is built on stores.nodes(), the same dictionary store object that toggleLearned writes
// through.
TCommonForm::TCommonForm(Stores& stores, Dialogs& dialogs, QWidget* parent)
    : TRowIdBrowser(parent), m_stores(stores), m_dialogs(dialogs), m_query(stores.nodes())
{
    setObjectName(u"CommonForm"_s);
    setWindowTitle(u"Từ vựng cốt lõi"_s);
    // The model must exist before buildGrid, which hands it to the grid.
    m_model = new TCommonModel(m_query, this);
    buildControls();
    buildGrid();
    // Queued, so the status update runs from the event loop after the emitting model call returns,
    // not inside it.
    connect(m_model, &TCommonModel::fetchFailed, this, &TCommonForm::SetStatus,
            Qt::QueuedConnection);
    resize(660, 560);
    m_editFullSearch->setFocus();
}

TCommonForm::~TCommonForm()
{
    // Detaches the model first so the grid asks it for no rows while the form's members are
    // destroyed.
    m_vt->setModel(nullptr);
}

void TCommonForm::buildControls()
{
    m_labelSearch = new QLabel(u"Tìm từ:"_s, this);
    m_labelSearch->setObjectName(u"LabelVocabulary"_s);

    m_editFullSearch = new QLineEdit(this);
    m_editFullSearch->setObjectName(u"EditFullSearch"_s);
    m_editFullSearch->setToolTip(u"Gõ từ tiếng Anh cần tìm"_s);
    m_editFullSearch->setPlaceholderText(u"Gõ từ tiếng Anh cần tìm"_s);
    m_labelSearch->setBuddy(m_editFullSearch);

    m_cmbLearned = NewLearnedFilter(this);

    m_labelTip = new QLabel(u"Tip: Click vào từ bạn biết để đánh dấu"_s, this);
    m_labelTip->setObjectName(u"LabelTip"_s);

    // Only FilterResult copies the controls into m_cond; until it runs, the query keeps the old
    // conditions.
    connect(m_editFullSearch, &QLineEdit::textChanged, this, &TCommonForm::EditTitleChange);
    connect(m_cmbLearned, &QComboBox::currentIndexChanged, this, &TCommonForm::EditTitleChange);
}

void TCommonForm::buildGrid()
{
    m_vt = new TRowIdGrid(m_model, &TCommonModel::columnWidth, true, this);
    connect(m_vt, &QTableView::pressed, this, &TCommonForm::vtMouseDown);
    connect(m_vt, &QTableView::doubleClicked, this, &TCommonForm::vtDblClick);

    auto* top = new QHBoxLayout;
    top->addWidget(m_labelSearch);
    top->addWidget(m_editFullSearch, 1);
    top->addWidget(m_cmbLearned);
    auto* layout = new QVBoxLayout(this);
    // No bottom margin, so the status bar sits at the window's edge.
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(top);
    layout->addWidget(m_labelTip);
    layout->addWidget(m_vt, 1);
    layout->addWidget(m_statusBarDM);
}

// Selecting all lets the next keystroke replace the text; FilterResult is called directly so the
// list follows the new text at once.
void TCommonForm::SetSearchText(const QString& text)
{
    m_editFullSearch->setText(text);
    m_editFullSearch->selectAll();
    FilterResult();
}

void TCommonForm::LoadTable()
{
    TRowIdGrid::Loaded loaded;
    try {
        loaded = m_vt->LoadRowIds([this] { return m_query.MatchingRowIds(m_cond); },
                                  TCommonModel::ColTitle);
    } catch (const StoreError& e) {
        const QString message = ReportError(e);
        SetStatus(message);
        // Typing reloads on every key: one box, not one per key.
        if (isVisible() && m_model->rowCount() == 0)
            m_dialogs.showMessage(MessageKind::Error, message);
        return;
    }
    // WordListStatus gets the count, the search text and the time measured by LoadRowIds.
    SetStatus(WordListStatus(loaded.count, m_cond.text, loaded.elapsedMs));
}

void TCommonForm::FilterResult()
{
    m_cond.learned = LearnedCond(m_cmbLearned->currentIndex());
    // Trimmed, so "  cat " and "cat" run the same query.
    m_cond.text = m_editFullSearch->text().trimmed();
    DisplayList();
}

void TCommonForm::ResetSearchCond()
{
    // Conditions go back to their defaults before the controls are cleared, so the reload sees
    // empty conditions.
    m_cond = TCommonCondRec{};
    ClearFilter(m_editFullSearch, m_cmbLearned);
    DisplayList();
}

void TCommonForm::vtMouseDown(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_vt->setCurrentIndex(index);
    // Other columns only move the current cell; "Biết" toggles on the press itself.
    if (index.column() == TCommonModel::ColLearned)
        toggleLearned(index.row());
}

void TCommonForm::vtDblClick(const QModelIndex& index)
{
    // The "Biết" column is skipped: its press has already toggled the word.
    if (!index.isValid() || index.column() == TCommonModel::ColLearned)
        return;
    const TCommonRow* row = m_model->rowAt(index.row());
    if (!row || row->title.trimmed().isEmpty())
        return;
    // The core vocabulary is made of "AVA" headwords.
    emit lookupRequested(row->title.trimmed(), u"AVA"_s);
}

void TCommonForm::toggleLearned(int row)
{
    const TCommonRow* shown = m_model->rowAt(row);
    if (!shown || shown->title.isEmpty())
        return;
    const QString title = shown->title;
    // known is the state to set: true when the row does not show kLearned now. Example: a row
    // showing "chưa" gives known = true, so the word is marked learned.
    const bool known = shown->learned != kLearned;
    TNodesDatabase& nodes = m_stores.nodes();
    try {
        // The learned words too, so that the pages of the word agree.
        if (known) {
            MarkCommonLearned(nodes, title);
            if (!MarkKnown(nodes, m_stores.histories(), TVocabulary{.title = title}))
                return;
        } else {
            MarkCommonUnlearned(nodes, title);
            const QString current = nodes.currentDictionaryHeld();
            // Unmarking names the learned dictionary that LearnedDictionaryFor picks for the
            // dictionary currently held.
            const TVocabulary rec{.dic_name = LearnedDictionaryFor(current), .title = title};
            if (!MarkUnknown(nodes, m_stores.histories(), rec))
                return;
        }
    } catch (const MivoError& e) {
        SetStatus(ReportError(e));
        return;
    }
    // Every cached row whose title matches exactly takes the new state, not only the pressed one.
    m_model->cache().forEach([&](qint64, TCommonRow& cached) {
        if (cached.title == title)
            cached.learned = known ? kLearned : kNotLearned;
    });
    // The cache was patched in place; rowsEdited makes the grid repaint from it.
    m_model->rowsEdited();
    SetStatus(known ? u"Biết từ thông dụng: "_s + title + u"!"_s
                    : u"Đã hủy biết "_s + title + u"!"_s);
    emit learnedChanged();
}

} // namespace mivo
