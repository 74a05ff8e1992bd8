#include "window/yield_run_panel.h"

#include "filter/italian_number.h"
#include "report/report_content.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <utility>

namespace lchp {

namespace {

const QString kErrorStyle = QStringLiteral("color: #b00000;");

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// One run as its thread and the panel share it: the thread writes done and, once at its end,
// outcome; the panel reads outcome only after the thread has finished.
struct YieldRunPanel::Run {
    std::atomic<bool> cancel{false};
    std::atomic<std::size_t> done{0};
    std::size_t total = 0;
    bool forgotten = false; // GUI thread only: the result is not for the settings shown
    std::optional<YieldOutcome> outcome;
};

YieldRunPanel::YieldRunPanel(QWidget* parent) : QGroupBox(QStringLiteral("Resa"), parent) {
    setObjectName(QStringLiteral("YieldRun"));
    start_ = new QPushButton(QStringLiteral("Calcola &resa"), this);
    start_->setObjectName(QStringLiteral("StartYield"));
    start_->setToolTip(QStringLiteral("Costruisce il filtro tante volte quante le prove, con "
                                      "valori estratti nelle tolleranze, e conta quanti circuiti "
                                      "rispettano i requisiti"));
    cancel_ = new QPushButton(QStringLiteral("Annulla"), this);
    cancel_->setObjectName(QStringLiteral("CancelYield"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("YieldProgress"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    result_ = new QLabel(QStringLiteral("Nessuna resa calcolata."), this);
    result_->setObjectName(QStringLiteral("YieldResult"));
    result_->setWordWrap(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ranking_ = new QLabel(this);
    ranking_->setObjectName(QStringLiteral("YieldRanking"));
    ranking_->setWordWrap(true);
    ranking_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ranking_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(progress_, 1);
    buttons->addWidget(cancel_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addWidget(result_);
    column->addWidget(ranking_);

    poll_ = new QTimer(this);
    poll_->setInterval(50);
    connect(poll_, &QTimer::timeout, this, &YieldRunPanel::ShowProgress);
    connect(start_, &QPushButton::clicked, this, &YieldRunPanel::StartRequested);
    connect(cancel_, &QPushButton::clicked, this, &YieldRunPanel::Cancel);
    UpdateButtons();
}

YieldRunPanel::~YieldRunPanel() {
    if (current_) {
        current_->cancel = true;
    }
    for (QThread* thread : threads_) {
        thread->wait();
        delete thread;
    }
}

bool YieldRunPanel::Start(YieldJob job) {
    if (current_) {
        return false;
    }
    if (const auto problem = YieldRequestProblem(job.request)) {
        result_->setStyleSheet(kErrorStyle);
        result_->setText(QStringLiteral("Resa non calcolabile: ") + Qs(*problem));
        return false;
    }
    auto run = std::make_shared<Run>();
    run->total = job.request.trials;
    QThread* thread = QThread::create([run, job = std::move(job)] {
        YieldControl control;
        control.cancel = &run->cancel;
        control.progress = [&run](std::size_t done, std::size_t) { run->done = done; };
        std::optional<YieldResult> result = RunYield(job.request, control);
        if (!result) {
            return;
        }
        run->outcome =
            YieldOutcome{std::move(*result), job.request.frequencies, job.request.seed,
                         InfluenceLines(job.request.nominal, job.cutoffHz, job.request.tolerances)};
    });
    thread->setObjectName(QStringLiteral("YieldRun"));
    connect(thread, &QThread::finished, this, [this, run, thread] {
        threads_.erase(std::remove(threads_.begin(), threads_.end(), thread), threads_.end());
        thread->deleteLater();
        RunEnded(run);
    });
    current_ = run;
    threads_.push_back(thread);
    progress_->setRange(0, static_cast<int>(std::min<std::size_t>(run->total, kMaxTrials)));
    progress_->setValue(0);
    poll_->start();
    UpdateButtons();
    thread->start();
    return true;
}

void YieldRunPanel::Cancel() {
    if (current_) {
        current_->cancel = true;
    }
}

void YieldRunPanel::Forget() {
    if (current_) {
        current_->cancel = true;
        current_->forgotten = true;
        current_.reset();
        poll_->stop();
        progress_->setValue(0);
    }
    outcome_.reset();
    ShowOutcome();
    UpdateButtons();
}

void YieldRunPanel::SetRunnable(bool runnable) {
    runnable_ = runnable;
    UpdateButtons();
}

void YieldRunPanel::RunEnded(const std::shared_ptr<Run>& run) {
    if (run != current_ || run->forgotten) {
        return; // a run forgotten on the way: its result is not for the settings shown
    }
    current_.reset();
    poll_->stop();
    if (run->outcome) {
        outcome_ = std::move(run->outcome);
        progress_->setValue(progress_->maximum());
    } else {
        progress_->setValue(0);
    }
    ShowOutcome();
    UpdateButtons();
    emit Finished();
}

void YieldRunPanel::ShowProgress() {
    if (current_) {
        progress_->setValue(static_cast<int>(std::min<std::size_t>(current_->done, kMaxTrials)));
    }
}

void YieldRunPanel::ShowOutcome() {
    result_->setStyleSheet({});
    if (!outcome_) {
        result_->setText(QStringLiteral("Nessuna resa calcolata."));
        ranking_->clear();
        ranking_->hide();
        return;
    }
    const YieldResult& r = outcome_->result;
    result_->setText(QStringLiteral("<b>Resa %1 %</b> (%2 su %3 circuiti nei requisiti), seme %4. "
                                    "«Analizza» ne mostra l'inviluppo.")
                         .arg(Qs(FixedText(r.yieldPercent, 1, kMinusSign)),
                              Qs(GroupedDigits(r.passed)), Qs(GroupedDigits(r.trials)),
                              QString::number(outcome_->seed)));
    QString ranking = QStringLiteral("Influenza dei componenti, dal più influente:");
    for (const std::string& line : outcome_->ranking) {
        ranking += QLatin1Char('\n') + Qs(line);
    }
    ranking_->setText(ranking);
    ranking_->setVisible(!outcome_->ranking.empty());
}

void YieldRunPanel::UpdateButtons() {
    start_->setEnabled(runnable_ && !current_);
    cancel_->setEnabled(static_cast<bool>(current_));
}

} // namespace lchp
