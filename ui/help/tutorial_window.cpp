// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help/tutorial_window.h"

#include "ui_tutorial_window.h"

#include <QStringList>

namespace ui {

TutorialWindow::TutorialWindow(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TutorialForm>())
{
    ui->setupUi(this);
    Load();
}

TutorialWindow::~TutorialWindow() = default;

QString TutorialWindow::tutorialText()
{
    // Reproduced as written, slips of spelling and punctuation included.
    static const QStringList paragraphs = {
        "In this tutorial we will go over making the basics of a plugin (floats, bitmask32s, id16s, and shorts)",
        "1. Open ORX or ZEV and choose the tag you want to create plugin for, in this tutorial we'll be using the 'fog' tag. Now open Geurilla and my Tagwright.",
        "2. In the tagwright, choose the 'fog' tag and hit submit.",
        "3. Now in guerilla you going to want to create a new tag so go to File > New and choose the fog tag in the dropdown menu.",
        "4. Now check to see what the first variable is to change in guerilla, in this case its 'trailing edge shape' which is an id16. So in the tagwright check the 'id16' radio button, and new a window should come up.",
        "5. Now you want to type in the name which would be 'Trailing Edge Shape'.",
        "6. For the offset go back in guerilla and change where it says 'flat', next to 'trialing edge shape', and change it to the next option in the drop down menu which would be 'Concave Triangular'. Now go to File > Save and save it as plugin_fog.",
        "7. Open HHD Hex Editor and open the plugin_fog, now go to edit > find and do a bytes search for '00 01' the 01 represents the second option, that we choose (the first would be 00, the second 01, the thrid 02, ect.).",
        "8.. You may have to press F3 if this 00 01 is before bit number 40. In this case I had to.",
        "9. Select the first highlight 0 and look at the bottom of the window you should see a large number which is the offset, in this case its 00000044 all we want is the 44 so now open the calculator and change it to scientific mode and select the 'hex' option. Now subtract 40 from 44 to get 04, theres our offset for our first id16.",
        "10. Now go back into the tagwright and in the 'id16' window put '0x04' in the 'Offset' Text box and hit submit.",
        "11. Now we want to add the options so go back in gereilla and check what the first option was for 'Trailing Edge Shape' so type 'Flat' for the Name and for the value put 00. and hit submit.",
        "12. Do this for each option in geurilla but in tagwright the value will go up by 1 each time (first option in geurilla is 00, second is 01, thrid is 04.). Hit submit after each option and after the last option hist submit then hit 'End id1632'.",
        "13. Now in guerilla choose the next part you want to put in the plugin, in this case we're goning to use the next one, which is a 'short' and its name is 'Trailing Edge Shape Offset'",
        "14. So in the tagwright choose the short option, and for name put 'Trailing Edge Shape Offset'",
        "15. To find the offset for a short go back into Guerilla and change the 'Concave Triangular' back to 'flat' and for the Trailing Edge Shape Offset put 1 and save it.",
        "16. Now again we want to do a search for '00 01' and again your going to want to press F3 becuase the first 00 01 is before bit number 40.",
        "17. Now we want to look at the bottom the screen for the offset which is '000000046' so go back in the caluculator and subtract 40 from 46 to get 06.",
        "18. Go back into the tagwright and for offset put 0x06 and hit submit.",
        "19. Now go BACK into geurilla and choose the next thing you want to add into the plugin, in this case were going to skip down to 'Cell Width' which is a float, so in the tagwright choose the float option and for the name put 'Cell Width' and find the offset, but this time in stead of searching for 00 01 we're going to search for 3f 80.",
        "20. After you've found the offset put it into the Offset Textbox and hit submit then hit End plugin.",
        "21. Go to File > Save As and save it the ORX Plugin directory as 'Fog .xml' dont forget the space between the 'g' and the period."};
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

void TutorialWindow::Load()
{
    // One assignment and nothing else: the caret stays at the start and the
    // text shows from the top. The text box breaks lines on its own, so each
    // CR LF pair shows as one line break and each separator as one empty line.
    ui->Text1->setPlainText(tutorialText());
}

} // namespace ui
