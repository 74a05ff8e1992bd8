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

// A logarithmic axis labelled at round values (LogTicks), as many as the ticker's tick count
// allows, with an SI prefix and a unit.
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

// Plain numbers (dB, degrees) in the plot's locale with U+2212 for the minus sign, as the
// panels write it; Base is QCPAxisTicker or QCPAxisTickerFixed.
template <typename Base> class SignedAxisTicker final : public Base {
protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override {
        return Base::getTickLabel(tick, locale, formatChar, precision)
            .replace(QLatin1Char('-'), QChar(0x2212));
    }
};

} // namespace lchp
