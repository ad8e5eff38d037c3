#pragma once
// The about box: a picture, a text about the program and an OK button. Made
// once at start-up, shown modally, hidden again when closed.

#include <QDialog>
#include <QString>

class QLabel;
class BevelButton;

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* parent = nullptr);

  QLabel* picture;
  QLabel* textLabel;
  BevelButton* okButton;

  void okClicked();

  // The about text, fifteen lines separated by carriage return and line feed.
  static QString text();

 protected:
  void showEvent(QShowEvent* event) override;
};
