#include "window/si_axis_ticker.h"

#include "analysis/frequency_axis.h"

namespace lchp {

namespace {

QVector<double> ToQVector(const std::vector<double>& values) {
    return {values.begin(), values.end()};
}

QString SiLabel(double tick, const QString& unit) {
    return QString::fromStdString(SiTickLabel(tick, unit.toStdString()));
}

} // namespace

QString SiAxisTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
    return SiLabel(tick, unit_);
}

QVector<double> SiLogAxisTicker::createTickVector(double, const QCPRange& range) {
    range_ = range;
    return ToQVector(LogTicks(range.lower, range.upper, tickCount()));
}

QVector<double> SiLogAxisTicker::createSubTickVector(int, const QVector<double>&) {
    return ToQVector(LogSubTicks(range_.lower, range_.upper));
}

QString SiLogAxisTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
    return SiLabel(tick, unit_);
}

} // namespace lchp
