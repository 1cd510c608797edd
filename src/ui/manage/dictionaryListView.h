#pragma once

#include <QStringList>
#include <QTreeWidget>

namespace mivo {

// The manager's list of dictionaries. A drag carries the names of the
// dragged rows; a drop moves nothing itself but reports the names and the
// row dropped on, so the order is decided (and saved) in one place.
class DictionaryListView : public QTreeWidget
{
    Q_OBJECT

public:
    // Role of column 0 that holds the dictionary name of a row.
    static constexpr int kNameRole = Qt::UserRole;
    // Format of the dragged names, one per line.
    static QString namesMimeType();

    explicit DictionaryListView(QWidget* parent = nullptr);

    // The dictionary names of the rows, top to bottom.
    QStringList names() const;
    // The names of the selected rows, in list order.
    QStringList selectedNames() const;
    // The row of dictionary name, or nullptr.
    QTreeWidgetItem* itemNamed(const QString& name) const;

signals:
    // target: the name of the row under the drop point, empty below the last row.
    void namesDropped(const QStringList& names, const QString& target);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace mivo
