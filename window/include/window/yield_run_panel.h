#pragma once

#include "tolerance/yield_run.h"

#include <QGroupBox>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;

namespace lchp {

// A yield run to make: the request, and the cut-off whose pass band the parts are ranked over.
struct YieldJob {
    YieldRequest request;
    double cutoffHz = 0;
};

// A yield run carried out to its end: its result at the request's frequencies, the seed it ran
// with, and the parts ranked by influence (InfluenceLines).
struct YieldOutcome {
    YieldResult result;
    std::vector<double> frequencies; // Hz
    std::uint64_t seed = 0;
    std::vector<std::string> ranking;
};

// "Resa": "Calcola resa" runs the trials on a thread of their own, with a progress bar and
// "Annulla", the window answering throughout; then the yield, "n su N", the seed and the ranking
// of the parts. Only a run carried out to its end is ever shown or kept: a cancelled run leaves
// the last complete result (or none).
class YieldRunPanel final : public QGroupBox {
    Q_OBJECT

public:
    explicit YieldRunPanel(QWidget* parent = nullptr);
    // A run still going is cancelled and waited for.
    ~YieldRunPanel() override;

    // Starts job on a thread of its own; false, and nothing started, while a run is going or when
    // the request cannot run (YieldRequestProblem, shown in the panel).
    bool Start(YieldJob job);
    // Asks a run going to stop; it ends soon after (Finished), leaving the last complete result.
    void Cancel();
    bool Running() const { return static_cast<bool>(current_); }
    // The design or its settings changed: the result goes, a run going is cancelled and its
    // result never shown.
    void Forget();
    // Whether "Calcola resa" can be pressed: there is a design and every setting is sound.
    void SetRunnable(bool runnable);

    // The last run carried out to its end for the settings shown; nullopt when there is none.
    const std::optional<YieldOutcome>& Outcome() const { return outcome_; }

signals:
    // "Calcola resa" was pressed: the owner answers with Start.
    void StartRequested();
    // A run ended, carried out or cancelled.
    void Finished();

private:
    struct Run;
    void RunEnded(const std::shared_ptr<Run>& run);
    void ShowProgress();
    void ShowOutcome();
    void UpdateButtons();

    std::shared_ptr<Run> current_;
    std::vector<QThread*> threads_; // every thread not yet ended, the current one among them
    std::optional<YieldOutcome> outcome_;
    bool runnable_ = false;

    QPushButton* start_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTimer* poll_ = nullptr;
    QLabel* result_ = nullptr;
    QLabel* ranking_ = nullptr;
};

} // namespace lchp
