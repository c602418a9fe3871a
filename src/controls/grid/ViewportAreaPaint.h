#pragma once

// What a control on a grid shows at its edges: the cells behind it, painted straight into a
// picture.

class QImage;
class QRect;
class TCustomVGrid;

// Paints Area of the grid's viewport (its coordinates) into Target at Target's top left: the
// viewport's ground and the cells, as the viewport's paint event paints them, without its child
// controls. Cheaper than rendering the viewport, which first settles the sizes of all its
// children. False, with nothing painted, for a ground other than plain colours or while the
// grid paints.
bool PaintViewportArea(TCustomVGrid *Grid, QImage &Target, const QRect &Area);
