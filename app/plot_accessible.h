#pragma once

class QAccessibleInterface;
class QObject;
class QString;
class PlotPaintBox;

// The plot surface as a screen reader reads it: a chart with the plot's name
// and description (the paint box's accessible name and description), the
// pointer readout as its value, and the plot's table as its one child, a
// table whose cells and column headers are the table's texts. The picture's
// pixels and the window's layout stay as they are.
//
// The factory is installed by the first paint box made.
QAccessibleInterface* PlotAccessibleFactory(const QString& className, QObject* object);

// The paint box's table changed: the interfaces of the old one go, and
// assistive technology is told that the chart's children changed.
void PlotTableChanged(PlotPaintBox& box);
