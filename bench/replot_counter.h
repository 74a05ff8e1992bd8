#pragma once

// Counts the replots of every QCustomPlot made after it, in the widgets of interest: how much
// drawing an interaction or an opening set off. For the measuring tools; no test is timed.

#include <QChildEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <qcustomplot.h>
#include <vector>

class ReplotCounter final : public QObject {
public:
    explicit ReplotCounter(std::function<bool(const QWidget&)> ofInterest)
        : ofInterest_(std::move(ofInterest)) {
        qApp->installEventFilter(this);
    }

    void Reset() { replots_ = 0; }
    int Replots() const { return replots_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        CatchNewPlots();
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType()) {
                newWidgets_.emplace_back(child);
            }
        }
        return false;
    }

private:
    // A widget is announced to its parent before its own constructor has run: it shows itself
    // a plot only at a later event.
    void CatchNewPlots() {
        std::erase_if(newWidgets_, [this](const QPointer<QObject>& widget) {
            if (widget == nullptr) {
                return true;
            }
            if (auto* plot = qobject_cast<QCustomPlot*>(widget)) {
                // A widget moved to another parent is announced again.
                if (counted_.contains(plot)) {
                    return true;
                }
                counted_.insert(plot);
                // A plot made later may take a deleted one's address.
                connect(plot, &QObject::destroyed, this, [this, plot] { counted_.remove(plot); });
                connect(plot, &QCustomPlot::afterReplot, this, [this, plot] {
                    if (ofInterest_(*plot)) {
                        ++replots_;
                    }
                });
                return true;
            }
            return widget->metaObject() != &QWidget::staticMetaObject;
        });
    }

    std::function<bool(const QWidget&)> ofInterest_;
    std::vector<QPointer<QObject>> newWidgets_;
    QSet<const QObject*> counted_;
    int replots_ = 0;
};
