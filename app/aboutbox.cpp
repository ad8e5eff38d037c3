#include "app/aboutbox.h"

#include <QLabel>
#include <QPixmap>
#include <QShowEvent>

#include "app/aboutboxtexts.h"
#include "app/pictures.h"
#include "controls/bevelbutton.h"
#include "controls/dialogs.h"
#include "controls/fonts.h"

QString AboutBox::text() { return texts::about::kLines.join(QStringLiteral("\r\n")); }

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("about"));
  setWindowTitle(texts::about::kCaption);
  setModal(true);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, vcl::toQColor(vcl::clBtnFace));
  setPalette(pal);
  setFont(fonts::tahoma(11));
  resize(390 - vcl::kFrameWidth, 260 - vcl::kFrameHeight);
  move(336, 172);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  // Drawn transparent: the fuchsia background is left out.
  Image1->setPixmap(QPixmap::fromImage(pictures::withoutBackground(pictures::aboutPicture())));
  Image1->move(3, 3);
  Image1->adjustSize();

  Label1 = new QLabel(withLineBreaks(text()), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setTextFormat(Qt::PlainText);
  Label1->move(42, 3);
  Label1->adjustSize();

  Braskbtn1 = new BevelButton(this);
  Braskbtn1->setObjectName(QStringLiteral("Braskbtn1"));
  Braskbtn1->setGeometry(296, 207, 83, 23);
  Braskbtn1->setCaption(texts::about::kOk);
  Braskbtn1->setFont(fonts::arial(11, true));
  Braskbtn1->setFontColor(vcl::clBlack);
  Braskbtn1->setSpacer(0);
  Braskbtn1->setDrawFocusrect(true);
  Braskbtn1->setNoBottomDownBorder(true);
  Braskbtn1->setInflateFocusRect(0);
  Braskbtn1->setFlat(false);
  Braskbtn1->setRoundededges(false);
  Braskbtn1->setColor(vcl::clBtnFace);
  Braskbtn1->setColor_light(vcl::clBtnHighlight);
  Braskbtn1->setColor_shadow(vcl::clBtnShadow);
  Braskbtn1->setBordercolor(vcl::clBlack);
  Braskbtn1->OnClick = [this](QObject* sender) { Braskbtn1Click(sender); };
}

void AboutBox::Braskbtn1Click(QObject*) { done(QDialog::Accepted); }

void AboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // First in the tab order: it has the focus whenever the box opens.
  Braskbtn1->setFocus(Qt::OtherFocusReason);
}
