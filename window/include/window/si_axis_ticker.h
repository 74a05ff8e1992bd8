#pragma once

#include <QString>
#include <qcustomplot.h>

namespace lchp {

// Tick labels with an SI prefix and a unit ("100 kHz", "250 ns") on a linear axis.
class SiAxisTicker final : public QCPAxisTicker {
public:
    explicit SiAxisTicker(QString unit) : unit_(std::move(unit)) {}

protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;

private:
    QString unit_;
};

// A logarithmic axis labelled at 1, 2 and 5 times the powers of ten (or at the powers alone over
// many decades), with an SI prefix and a unit.
class SiLogAxisTicker final : public QCPAxisTicker {
public:
    explicit SiLogAxisTicker(QString unit) : unit_(std::move(unit)) {}

protected:
    QVector<double> createTickVector(double tickStep, const QCPRange& range) override;
    QVector<double> createSubTickVector(int subTickCount, const QVector<double>& ticks) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;

private:
    QString unit_;
    QCPRange range_; // the range of the last tick vector, for its sub-ticks
};

} // namespace lchp
