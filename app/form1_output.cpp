// The output commands of the "Datei" menu: printing the plot picture and
// saving it as a BMP file.
//
// Both use Image1's picture only: the marks drawn over it on PaintBox1 (zoom
// prompt, rubber band) are on screen only and reach neither page nor file.
//
// A window no higher than the menu bar leaves a picture without rows (a null
// image) while the output items are enabled. The commands then treat it as
// the empty picture it is: "Drucken" prints a blank page and the save
// commands write a BMP file without pixels, 0 x 0, so that what comes out
// is always what the window shows.

#include <QFileDialog>

#include "app/form1.h"
#include "app/plot_surface.h"
#include "app/save_dialog.h"
#include "output/picture_file.h"

void TForm1::Drucken1Click() { printer_.Print(Image1->Picture()); }

void TForm1::druckeinrClick() { printer_.Setup(this); }

void TForm1::speicher1Click() {
    if (currentFileName_.isEmpty()) {
        saveasClick();
        return;
    }
    WritePictureFile(Image1->Picture(), currentFileName_);
}

void TForm1::saveasClick() {
    // Made at its first use rather than with the window: the dialog reads
    // the working folder, which a start without saving need not wait for.
    if (!SaveDialog1) SaveDialog1 = CreateSaveDialog(this);
    const std::optional<QString> chosen = ExecuteSaveDialog(*SaveDialog1);
    if (!chosen) return;
    // The name holds from here on, also when the file cannot be written, so
    // that "Speichern" tries the same path again.
    currentFileName_ = *chosen;
    WritePictureFile(Image1->Picture(), currentFileName_);
}
