#pragma once

#include "designer/schematic.h"

#include <QWidget>

namespace lchp {

// The schematic of a ladder, drawn from its layout with crisp vector lines: scaled to the width it
// is given (up to 1.25 times its natural size), never below a readable size, where a scroll area
// around it takes over. Empty, with no layout, until a design is shown.
class SchematicView final : public QWidget {
    Q_OBJECT

public:
    explicit SchematicView(QWidget* parent = nullptr);

    void SetLayout(const SchematicLayout& layout);
    void Clear();
    bool HasLayout() const { return !layout_.symbols.empty(); }

    // The picture drawn at scale onto painter, its top left at the origin.
    static void Draw(QPainter& painter, const SchematicLayout& layout, double scale);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double Scale() const;

    SchematicLayout layout_;
};

} // namespace lchp
