#include "window/real_parts_panel.h"

#include "filter/engineering.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace lchp {

namespace {

const QString kErrorStyle = QStringLiteral("color: #b00000;");

std::size_t Slot(PartsField field) {
    return static_cast<std::size_t>(field);
}

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

std::string Std(const QLineEdit* box) {
    return box->text().toStdString();
}

ESeries SeriesAt(const QComboBox* box) {
    const int index = box->currentIndex();
    return index >= 0 && index < static_cast<int>(std::size(kAllSeries))
               ? kAllSeries[static_cast<std::size_t>(index)]
               : ESeries::E24;
}

int IndexOf(ESeries series) {
    for (std::size_t i = 0; i < std::size(kAllSeries); ++i) {
        if (kAllSeries[i] == series) {
            return static_cast<int>(i);
        }
    }
    return 2;
}

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

RealPartsPanel::RealPartsPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Componenti reali e tolleranze"), parent) {
    setObjectName(QStringLiteral("RealParts"));
    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("<b>Induttori</b>"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("<b>Condensatori</b>"), this), 0, 2);

    grid->addWidget(Caption(QStringLiteral("Serie standard"), this), 1, 0);
    inductorSeries_ = AddSeries(grid, 1, 1, "InductorSeries");
    capacitorSeries_ = AddSeries(grid, 1, 2, "CapacitorSeries");

    auto* q = Caption(QStringLiteral("Q (vuoto: ideale)"), this);
    grid->addWidget(q, 2, 0);
    q->setBuddy(AddField(grid, 2, 1, PartsField::InductorQ, "InductorQ"));
    AddField(grid, 2, 2, PartsField::CapacitorQ, "CapacitorQ");

    grid->addWidget(Caption(QStringLiteral("Legge del Q"), this), 4, 0);
    inductorLaw_ = AddLaw(grid, 4, 1, "InductorLaw");
    capacitorLaw_ = AddLaw(grid, 4, 2, "CapacitorLaw");

    grid->addWidget(Caption(QStringLiteral("Frequenza del Q (Hz)"), this), 5, 0);
    AddField(grid, 5, 1, PartsField::InductorQFrequency, "InductorQFrequency");
    AddField(grid, 5, 2, PartsField::CapacitorQFrequency, "CapacitorQFrequency");

    grid->addWidget(Caption(QStringLiteral("Resistenza serie (\u03A9)"), this), 7, 0);
    AddField(grid, 7, 1, PartsField::InductorSeriesR, "InductorSeriesR")
        ->setToolTip(QStringLiteral("Resistenza in continua dell'induttore"));
    AddField(grid, 7, 2, PartsField::CapacitorSeriesR, "CapacitorSeriesR")
        ->setToolTip(QStringLiteral("ESR del condensatore"));

    grid->addWidget(Caption(QStringLiteral("Tolleranza (\u00B1 %)"), this), 9, 0);
    AddField(grid, 9, 1, PartsField::InductorTolerance, "InductorTolerance");
    AddField(grid, 9, 2, PartsField::CapacitorTolerance, "CapacitorTolerance");

    distribution_ = new QComboBox(this);
    distribution_->setObjectName(QStringLiteral("Distribution"));
    distribution_->addItems(
        {QStringLiteral("Uniforme"), QStringLiteral("Normale (\u00B13\u03C3)")});
    grid->addWidget(Caption(QStringLiteral("Distribuzione"), this), 11, 0);
    grid->addWidget(distribution_, 11, 1, 1, 2);
    connect(distribution_, &QComboBox::currentIndexChanged, this, &RealPartsPanel::Read);

    grid->addWidget(Caption(QStringLiteral("Prove"), this), 12, 0);
    AddField(grid, 12, 1, PartsField::Trials, "Trials");
    grid->addWidget(Caption(QStringLiteral("Seme"), this), 14, 0);
    AddField(grid, 14, 1, PartsField::Seed, "Seed");
    SetInput(PartsFormInput{});
}

QLineEdit* RealPartsPanel::AddField(QGridLayout* grid, int row, int column, PartsField field,
                                    const char* name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    auto* message = new QLabel(this);
    message->setObjectName(QLatin1String(name) + QStringLiteral("Message"));
    message->setWordWrap(true);
    message->setStyleSheet(kErrorStyle);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message->hide();
    const bool shared = field == PartsField::Trials || field == PartsField::Seed;
    grid->addWidget(box, row, column, 1, shared ? 2 : 1);
    grid->addWidget(message, row + 1, column, 1, shared ? 2 : 1);
    fields_[Slot(field)] = box;
    messages_[Slot(field)] = message;
    connect(box, &QLineEdit::textEdited, this, &RealPartsPanel::Read);
    return box;
}

QComboBox* RealPartsPanel::AddSeries(QGridLayout* grid, int row, int column, const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    for (const ESeries series : kAllSeries) {
        box->addItem(QString::fromLatin1(ESeriesName(series).data(),
                                         static_cast<int>(ESeriesName(series).size())));
    }
    grid->addWidget(box, row, column);
    connect(box, &QComboBox::currentIndexChanged, this, &RealPartsPanel::Read);
    return box;
}

QComboBox* RealPartsPanel::AddLaw(QGridLayout* grid, int row, int column, const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->addItems({QStringLiteral("Q costante"), QStringLiteral("R fissa a fQ")});
    box->setToolTip(QStringLiteral("Q costante: R = \u03C9L/Q (induttore), 1/(\u03C9CQ) "
                                   "(condensatore) a ogni frequenza.\nR fissa a fQ: la resistenza "
                                   "che il Q dà alla sua frequenza, uguale a ogni frequenza."));
    grid->addWidget(box, row, column);
    connect(box, &QComboBox::currentIndexChanged, this, &RealPartsPanel::Read);
    return box;
}

PartsFormInput RealPartsPanel::Input() const {
    PartsFormInput input;
    input.series = Series();
    const auto law = [](const QComboBox* box) {
        return box->currentIndex() == 1 ? QLaw::ResistanceAtQFrequency : QLaw::ConstantQ;
    };
    input.inductorQ = Std(fields_[Slot(PartsField::InductorQ)]);
    input.inductorLaw = law(inductorLaw_);
    input.inductorQFrequency = Std(fields_[Slot(PartsField::InductorQFrequency)]);
    input.inductorSeriesR = Std(fields_[Slot(PartsField::InductorSeriesR)]);
    input.capacitorQ = Std(fields_[Slot(PartsField::CapacitorQ)]);
    input.capacitorLaw = law(capacitorLaw_);
    input.capacitorQFrequency = Std(fields_[Slot(PartsField::CapacitorQFrequency)]);
    input.capacitorSeriesR = Std(fields_[Slot(PartsField::CapacitorSeriesR)]);
    input.inductorTolerance = Std(fields_[Slot(PartsField::InductorTolerance)]);
    input.capacitorTolerance = Std(fields_[Slot(PartsField::CapacitorTolerance)]);
    input.distribution =
        distribution_->currentIndex() == 1 ? Distribution::Normal : Distribution::Uniform;
    input.trials = Std(fields_[Slot(PartsField::Trials)]);
    input.seed = Std(fields_[Slot(PartsField::Seed)]);
    return input;
}

void RealPartsPanel::SetInput(const PartsFormInput& input) {
    {
        const QSignalBlocker l(inductorSeries_);
        const QSignalBlocker c(capacitorSeries_);
        const QSignalBlocker lLaw(inductorLaw_);
        const QSignalBlocker cLaw(capacitorLaw_);
        const QSignalBlocker spread(distribution_);
        inductorSeries_->setCurrentIndex(IndexOf(input.series.inductors));
        capacitorSeries_->setCurrentIndex(IndexOf(input.series.capacitors));
        inductorLaw_->setCurrentIndex(input.inductorLaw == QLaw::ResistanceAtQFrequency ? 1 : 0);
        capacitorLaw_->setCurrentIndex(input.capacitorLaw == QLaw::ResistanceAtQFrequency ? 1 : 0);
        distribution_->setCurrentIndex(input.distribution == Distribution::Normal ? 1 : 0);
    }
    const std::array<std::pair<PartsField, const std::string*>, kPartsFieldCount> texts{{
        {PartsField::InductorQ, &input.inductorQ},
        {PartsField::InductorQFrequency, &input.inductorQFrequency},
        {PartsField::InductorSeriesR, &input.inductorSeriesR},
        {PartsField::CapacitorQ, &input.capacitorQ},
        {PartsField::CapacitorQFrequency, &input.capacitorQFrequency},
        {PartsField::CapacitorSeriesR, &input.capacitorSeriesR},
        {PartsField::InductorTolerance, &input.inductorTolerance},
        {PartsField::CapacitorTolerance, &input.capacitorTolerance},
        {PartsField::Trials, &input.trials},
        {PartsField::Seed, &input.seed},
    }};
    for (const auto& [field, text] : texts) {
        fields_[Slot(field)]->setText(Qs(*text));
    }
    Read();
}

PartSeries RealPartsPanel::Series() const {
    return {SeriesAt(inductorSeries_), SeriesAt(capacitorSeries_)};
}

void RealPartsPanel::Read() {
    const PartsFormInput input = Input();
    // The frequency of a Q is read only where the law needs it.
    fields_[Slot(PartsField::InductorQFrequency)]->setEnabled(input.inductorLaw ==
                                                              QLaw::ResistanceAtQFrequency);
    fields_[Slot(PartsField::CapacitorQFrequency)]->setEnabled(input.capacitorLaw ==
                                                               QLaw::ResistanceAtQFrequency);
    reading_ = ReadPartsForm(input);
    for (std::size_t i = 0; i < kPartsFieldCount; ++i) {
        messages_[i]->setText(Qs(reading_.messages[i]));
        messages_[i]->setVisible(!reading_.messages[i].empty());
    }
    emit Changed();
}

} // namespace lchp
