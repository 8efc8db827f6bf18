/*
 * Gives Qt's accessibility layer a tree of three levels for the plot: chart, table, cells. Nodes
 * are made on request, registered with QAccessible and kept by id, so a repeated request reaches
 * the same node. Each owner deletes what it registered: the chart its table, the table its cells.
 * Texts are read from the paint box at each call, not copied, so the paint box must already hold
 * the new table when PlotTableChanged drops the old nodes and announces the change.
 */
#include "app/plot_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <map>
#include <optional>
#include <utility>

#include "app/plot_surface.h"

namespace {

QString TextOf(const std::string& text) { return QString::fromStdString(text); }

class PlotTableAccessible;

// One cell of the table, or one of its column headers (row -1). Cells are
// made as they are asked for and belong to their table.
class PlotCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    PlotCellAccessible(PlotTableAccessible& table, int row, int column)
        : table_(table), row_(row), column_(column) {}

    bool isValid() const override;
    // A cell has no QObject of its own; it is reached by the id under which its table registered
    // it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override {
        return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }
    // The cast to the exact base must come before the conversion to void*: with two bases the cell
    // interface lies at another address than the object, and Qt casts the pointer straight back to
    // the interface type.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

    int Row() const { return row_; }
    int Column() const { return column_; }

  private:
    // Stays good for the cell's whole life, because the table's destructor deletes its cells.
    PlotTableAccessible& table_;
    const int row_;
    const int column_;
};

// The table of the plot: its caption is its name; its children are the
// column headers, then the cells row by row.
class PlotTableAccessible final : public QAccessibleInterface, public QAccessibleTableInterface {
  public:
    PlotTableAccessible(QAccessibleInterface& chart, PlotPaintBox& box)
        : chart_(chart), box_(&box) {}
    // Qt's cache holds the cells, so they must be released by id here; left there, they would
    // refer to a table that is gone.
    ~PlotTableAccessible() override {
        for (const auto& [place, id] : cells_) QAccessible::deleteAccessibleInterface(id);
    }

    bool isValid() const override { return !box_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return chart_.window(); }
    QAccessibleInterface* parent() const override { return &chart_; }
    // The cells share the table's place on screen: none is found by a point.
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Turns a running index into a place, headers first. With 3 columns, index 2 is 2 / 3 - 1 =
    // -1, the header of column 2, and index 7 is row 1, column 1. Without columns it returns
    // before the division.
    QAccessibleInterface* child(int index) const override {
        const int columns = columnCount();
        if (index < 0 || columns == 0 || index >= childCount()) return nullptr;
        return Cell(index / columns - 1, index % columns);
    }
    // The header row counts as one more row: 2 rows of 3 columns make 9 children.
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    // The reverse of child(): row 1, column 1 of 3 columns gives (1 + 1) * 3 + 1 = 7. A cell of
    // another table, or anything that is not a cell, gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* cell = dynamic_cast<const PlotCellAccessible*>(child);
        if (cell == nullptr || cell->table() != this) return -1;
        return (cell->Row() + 1) * columnCount() + cell->Column();
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? TextOf(box_->Table().caption) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return chart_.rect(); }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Row -1 is refused here; headers are reached through child() or a cell's columnHeaderCells().
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
        return Cell(row, column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return CellText(-1, column); }
    // A row is described by the text in its first column.
    QString rowDescription(int row) const override { return CellText(row, 0); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    // Once the paint box is gone both counts are 0, so child() and cellAt() return null without
    // touching it.
    int columnCount() const override {
        return isValid() ? static_cast<int>(box_->Table().columns.size()) : 0;
    }
    int rowCount() const override {
        return isValid() ? static_cast<int>(box_->Table().rows.size()) : 0;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // The text of a cell, or of a column's header for row -1.
    QString CellText(int row, int column) const {
        // Any negative row passes as the header row; only the upper end is checked for rows.
        if (!isValid() || column < 0 || column >= columnCount() || row >= rowCount()) return {};
        const PlotTable& table = box_->Table();
        // Each row must hold at least as many texts as there are columns, since the column was
        // checked against the headers only.
        return TextOf(row < 0 ? table.columns[static_cast<size_t>(column)]
                              : table.rows[static_cast<size_t>(row)][static_cast<size_t>(column)]);
    }
    // Does not check the place; callers pass one that lies within the table.
    QAccessibleInterface* Cell(int row, int column) const {
        // Looks up and reserves the place in one step; the 0 stands in only until the new cell's
        // id replaces it below.
        auto [known, fresh] = cells_.try_emplace({row, column}, 0);
        if (fresh) {
            known->second = QAccessible::registerAccessibleInterface(
                new PlotCellAccessible(const_cast<PlotTableAccessible&>(*this), row, column));
        }
        return QAccessible::accessibleInterface(known->second);
    }

  private:
    QAccessibleInterface& chart_;
    // Turns null by itself when the widget is destroyed, which is what isValid() tests.
    QPointer<PlotPaintBox> box_;
    // Keyed by row and column, with row -1 for headers; mutable because Qt's const queries fill
    // it.
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

bool PlotCellAccessible::isValid() const { return table_.isValid(); }
QWindow* PlotCellAccessible::window() const { return table_.window(); }
QAccessibleInterface* PlotCellAccessible::parent() const { return &table_; }
QAccessibleInterface* PlotCellAccessible::table() const { return &table_; }
QRect PlotCellAccessible::rect() const { return table_.rect(); }
QString PlotCellAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? table_.CellText(row_, column_) : QString();
}
// A header has no header above it; a body cell gets the one of its column, made now if nobody
// asked for it before.
QList<QAccessibleInterface*> PlotCellAccessible::columnHeaderCells() const {
    if (row_ < 0) return {};
    return {table_.Cell(-1, column_)};
}

// The chart: the paint box with its table as its one child, there while the
// table has rows.
class PlotAccessible final : public QAccessibleWidget {
  public:
    explicit PlotAccessible(PlotPaintBox& box) : QAccessibleWidget(&box, QAccessible::Chart) {}
    // The table refers to this chart, so it has to go first.
    ~PlotAccessible() override { DropTable(); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Box().Readout();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return HasTable() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index != 0 || !HasTable()) return nullptr;
        // Made at the first request and kept until DropTable(); later calls return the same
        // interface.
        if (!table_) {
            table_ = QAccessible::registerAccessibleInterface(
                new PlotTableAccessible(const_cast<PlotAccessible&>(*this), Box()));
        }
        return QAccessible::accessibleInterface(*table_);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only compares with a table already made; asking for an index does not create one.
        return table_ && child == QAccessible::accessibleInterface(*table_) ? 0 : -1;
    }

    void DropTable() {
        // The id is cleared before the deletion, so a second call does nothing and child() makes a
        // new table next time.
        if (table_) QAccessible::deleteAccessibleInterface(*std::exchange(table_, std::nullopt));
    }

  private:
    // The cast holds because the constructor takes nothing but a PlotPaintBox.
    PlotPaintBox& Box() const { return static_cast<PlotPaintBox&>(*widget()); }
    // Headers alone do not count: a table with columns but no rows leaves the chart without a
    // child.
    bool HasTable() const { return !Box().Table().rows.empty(); }

    mutable std::optional<QAccessible::Id> table_;
};

}  // namespace

QAccessibleInterface* PlotAccessibleFactory(const QString& className, QObject* object) {
    // Qt asks the installed factories by class name; null means this one does not serve the
    // object. The name check is also what justifies the cast below.
    if (className != QLatin1String("PlotPaintBox") || object == nullptr) return nullptr;
    return new PlotAccessible(static_cast<PlotPaintBox&>(*object));
}

void PlotTableChanged(PlotPaintBox& box) {
    // The query makes the chart's interface if there is none yet; it then has no table and
    // dropping does nothing.
    if (auto* chart = dynamic_cast<PlotAccessible*>(QAccessible::queryAccessibleInterface(&box))) {
        chart->DropTable();
    }
    // Sent after the drop, so whoever reads the children in response gets a table built anew.
    QAccessibleEvent changed(&box, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&changed);
}
