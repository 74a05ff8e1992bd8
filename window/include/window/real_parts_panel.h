#pragma once

#include "design_file/parts_form.h"

#include <QGroupBox>
#include <array>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace lchp {

// "Componenti reali e tolleranze": the standard series, the losses and the tolerances of each
// kind of part, and the trials and seed of a yield run. Each field is read as it is typed, with
// its message beside it; Settings() gives nothing while any field has a message.
class RealPartsPanel final : public QGroupBox {
    Q_OBJECT

public:
    explicit RealPartsPanel(QWidget* parent = nullptr);

    // The texts and choices as they stand.
    PartsFormInput Input() const;
    // Shows input as the panel's texts and choices, then reads them (Changed follows).
    void SetInput(const PartsFormInput& input);

    // The settings read from the panel; nullopt while a field has a message.
    const std::optional<PartSettings>& Settings() const { return reading_.settings; }
    // The series of each kind as chosen now (always sound: they are chosen, not typed).
    PartSeries Series() const;

signals:
    // Any field or choice changed; Settings() is already up to date.
    void Changed();

private:
    QLineEdit* AddField(QGridLayout* grid, int row, int column, PartsField field, const char* name);
    QComboBox* AddSeries(QGridLayout* grid, int row, int column, const char* name);
    QComboBox* AddLaw(QGridLayout* grid, int row, int column, const char* name);
    void Read();

    PartsReading reading_;
    std::array<QLineEdit*, kPartsFieldCount> fields_{};
    std::array<QLabel*, kPartsFieldCount> messages_{};
    QComboBox* inductorSeries_ = nullptr;
    QComboBox* capacitorSeries_ = nullptr;
    QComboBox* inductorLaw_ = nullptr;
    QComboBox* capacitorLaw_ = nullptr;
    QComboBox* distribution_ = nullptr;
};

} // namespace lchp
