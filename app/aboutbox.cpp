/*
 * Builds a modal dialog once, in its constructor: a picture, a plain text label and one button,
 * each placed at pixel coordinates with no layout manager. The button's callback ends the dialog
 * through okClicked, and showEvent hands the button the focus again each time the box is shown.
 */
#include "app/aboutbox.h"

#include <QLabel>
#include <QPixmap>
#include <QShowEvent>

#include "app/aboutboxtexts.h"
#include "app/pictures.h"
#include "controls/bevelbutton.h"
#include "controls/dialogs.h"
#include "fontmaker/fonts.h"

QString AboutBox::text() { return texts::about::kLines.join(QStringLiteral("\r\n")); }

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("about"));
  setWindowTitle(texts::about::kCaption);
  setModal(true);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, vcl::toQColor(vcl::clBtnFace));
  setPalette(pal);
  setFont(fonts::tahoma(11));
  // 390 by 260 is the outer window, but Qt's resize sets the client area, so the frame is taken
  // off first.
  resize(390 - vcl::kFrameWidth, 260 - vcl::kFrameHeight);
  move(336, 172);

  picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("Image1"));
  // Drawn transparent: the fuchsia background is left out.
  picture->setPixmap(QPixmap::fromImage(pictures::withoutBackground(pictures::aboutPicture())));
  picture->move(3, 3);
  picture->adjustSize();

  // The lines are joined by CR LF, so they pass through withLineBreaks before the label gets them.
  // The plain text format keeps QLabel from guessing whether the text is markup.
  textLabel = new QLabel(withLineBreaks(text()), this);
  textLabel->setObjectName(QStringLiteral("Label1"));
  textLabel->setTextFormat(Qt::PlainText);
  textLabel->move(42, 3);
  textLabel->adjustSize();

  okButton = new BevelButton(this);
  okButton->setObjectName(QStringLiteral("Braskbtn1"));
  okButton->setGeometry(296, 207, 83, 23);
  okButton->setCaption(texts::about::kOk);
  okButton->setFont(fonts::arial(11, true));
  okButton->setFontColor(vcl::clBlack);
  okButton->setSpacer(0);
  okButton->setDrawFocusrect(true);
  okButton->setNoBottomDownBorder(true);
  okButton->setInflateFocusRect(0);
  okButton->setFlat(false);
  okButton->setRoundededges(false);
  okButton->setColor(vcl::clBtnFace);
  okButton->setColor_light(vcl::clBtnHighlight);
  okButton->setColor_shadow(vcl::clBtnShadow);
  okButton->setBordercolor(vcl::clBlack);
  okButton->OnClick = [this](QObject*) { okClicked(); };
}

// done hides the dialog and ends exec; the object stays alive for the next time.
void AboutBox::okClicked() { done(QDialog::Accepted); }

void AboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // First in the tab order: it has the focus whenever the box opens.
  okButton->setFocus(Qt::OtherFocusReason);
}
