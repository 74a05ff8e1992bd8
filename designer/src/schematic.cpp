#include "designer/schematic.h"

#include "filter/engineering.h"

namespace lchp {

namespace {

constexpr double kMargin = 24;
constexpr double kColumn = 84; // room for "1,592 µH" beside a vertical symbol
constexpr double kGeneratorX = kMargin + 16;
constexpr double kHalf = kSymbolLength / 2;
constexpr double kShuntY = (kRailY + kGroundY) / 2;
constexpr double kGroundSymbolDepth = 20;

// Builds the picture column by column, keeping where the signal line has got to.
class Builder {
public:
    explicit Builder(SchematicLayout& layout) : layout_(layout) {}

    void Generator() {
        layout_.symbols.push_back({SymbolKind::Generator, true, kGeneratorX, kShuntY, "", ""});
        Wire(kGeneratorX, kRailY, kGeneratorX, kShuntY - kHalf);
        Wire(kGeneratorX, kShuntY + kHalf, kGeneratorX, kGroundY);
        layout_.symbols.push_back({SymbolKind::Ground, true, kGeneratorX, kGroundY, "", ""});
        lineX_ = kGeneratorX;
        columnX_ = kGeneratorX;
    }

    void Series(SymbolKind kind, std::string name, std::string value) {
        columnX_ += kColumn;
        Wire(lineX_, kRailY, columnX_ - kHalf, kRailY);
        layout_.symbols.push_back(
            {kind, false, columnX_, kRailY, std::move(name), std::move(value)});
        lineX_ = columnX_ + kHalf;
    }

    void Shunt(SymbolKind kind, std::string name, std::string value) {
        columnX_ += kColumn;
        Wire(lineX_, kRailY, columnX_, kRailY);
        Wire(columnX_, kRailY, columnX_, kShuntY - kHalf);
        Wire(columnX_, kShuntY + kHalf, columnX_, kGroundY);
        layout_.symbols.push_back(
            {kind, true, columnX_, kShuntY, std::move(name), std::move(value)});
        layout_.dots.push_back({columnX_, kRailY});
        layout_.dots.push_back({columnX_, kGroundY});
        lineX_ = columnX_;
    }

    // The ground line under everything, and the load's terminals.
    void Finish() {
        Wire(kGeneratorX, kGroundY, columnX_, kGroundY);
        // The last column's junctions are the load's corners, not junctions of three wires.
        layout_.dots.pop_back();
        layout_.dots.pop_back();
        layout_.width = columnX_ + kColumn;
        layout_.height = kGroundY + kGroundSymbolDepth + kMargin / 2;
    }

private:
    void Wire(double x1, double y1, double x2, double y2) {
        layout_.wires.push_back({x1, y1, x2, y2});
    }

    SchematicLayout& layout_;
    double lineX_ = 0;
    double columnX_ = 0;
};

} // namespace

SchematicLayout LayoutSchematic(const LadderNetwork& network) {
    SchematicLayout layout;
    Builder builder(layout);
    builder.Generator();
    builder.Series(SymbolKind::Resistor, "RS", EngineeringText(network.sourceR, "\u03A9"));
    for (std::size_t i = 0; i < network.elements.size(); ++i) {
        const LadderElement& element = network.elements[i];
        const bool inductor = element.kind == ElementKind::Inductor;
        const SymbolKind kind = inductor ? SymbolKind::Inductor : SymbolKind::Capacitor;
        std::string value = EngineeringText(element.value, inductor ? "H" : "F");
        if (element.placement == Placement::Shunt) {
            builder.Shunt(kind, Designator(network, i), std::move(value));
        } else {
            builder.Series(kind, Designator(network, i), std::move(value));
        }
    }
    builder.Shunt(SymbolKind::Resistor, "RL", EngineeringText(network.loadR, "\u03A9"));
    builder.Finish();
    return layout;
}

} // namespace lchp
