#include "window/controls.h"

#include "chart/raster_image.h"
#include "window/twips.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lchp {

namespace {

constexpr const char* kAutoSize = "autoSize";

void Place(QWidget* control, const ControlLayout& layout) {
    control->setObjectName(QString::fromLatin1(layout.name));
    control->setGeometry(TwipRect(layout.left, layout.top, layout.width, layout.height));
    control->setFont(ControlFont(layout.points, layout.bold));
}

} // namespace

QFont ControlFont(double points, bool bold) {
    QFont font;
    // Liberation Sans and Arial come closest to its narrow metrics where it is missing.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"),
                      QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

QLineEdit* MakeTextBox(QWidget* parent, const ControlLayout& layout) {
    auto* box = new QLineEdit(parent);
    Place(box, layout);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const ControlLayout& layout, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    Place(button, layout);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QComboBox* MakeComboBox(QWidget* parent, const ControlLayout& layout, const QStringList& items,
                        const QString& text) {
    auto* combo = new QComboBox(parent);
    // Placed first, so that the box's line edit is made in the box's own font and lays its text
    // out once, rather than first in the application's font and again when the font changes.
    Place(combo, layout);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Only the exact, case-sensitive list texts select anything, so the typed text must stay as
    // typed: the default completer would fill in the rest of an item and, on Return or when the
    // focus leaves, replace a text in other letter case with the list item.
    combo->setCompleter(nullptr);
    combo->addItems(items);
    combo->setEditText(text);
    combo->lineEdit()->setCursorPosition(0);
    return combo;
}

QLabel* MakeLabel(QWidget* parent, const ControlLayout& layout, const QString& caption,
                  Colour colour, bool autoSize) {
    auto* label = new QLabel(parent);
    Place(label, layout);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setProperty(kAutoSize, autoSize);
    label->setWordWrap(!autoSize);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    label->setPalette(palette);
    SetCaption(label, caption);
    return label;
}

void SetCaption(QLabel* label, const QString& caption) {
    label->setText(caption);
    if (label->property(kAutoSize).toBool()) {
        label->resize(label->sizeHint());
    }
}

} // namespace lchp
