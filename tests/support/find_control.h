#pragma once

#include <QLatin1String>
#include <QObject>
#include <QtGlobal>

// The child control a window test drives, found by its object name. A missing control ends the run
// at once: every later step would only report a null pointer.
template <typename T> T* FindControl(const QObject* parent, const char* name) {
    auto* control = parent->findChild<T*>(QLatin1String(name));
    if (control == nullptr) {
        qFatal("no control %s", name);
    }
    return control;
}
