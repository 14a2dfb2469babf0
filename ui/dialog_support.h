#pragma once

#include <QString>
#include <string>

#include <initializer_list>

class QKeyEvent;
class QPushButton;
class QWidget;

namespace koriban::ui {

// Places widget inside its parent at a rectangle given in layout units.
void PlaceInUnits(QWidget& widget, int left, int top, int width, int height);

// The dialogs have no default and no cancel button: Enter and Escape mean
// nothing to them, where QDialog would press a button or reject. A dialog's
// keyPressEvent drops the event when this says so.
bool IsDialogKey(const QKeyEvent& event);

// None of the buttons is a default button, nor becomes one with the focus.
void MakeNoneDefault(std::initializer_list<QPushButton*> buttons);

// The focus order, first to last.
void SetTabChain(std::initializer_list<QWidget*> widgets);

// A directory and a name joined with "/", without doubling the separator at
// the root: a path that starts with two slashes is not portable.
QString JoinPath(const QString& dir, const QString& name);

// True when path is folder or lies below it; both cleaned absolute paths.
bool IsInFolder(const QString& path, const QString& folder);

// A path as the file functions below Qt take it: the local 8-bit encoding.
std::string ToLocalPath(const QString& path);

}  // namespace koriban::ui
