// Printing the plot picture and saving it as a BMP file.
//
// Both use Image1's picture only: the marks drawn over it on PaintBox1 (zoom
// prompt, rubber band) are on screen only and reach neither page nor file.
//
// A window no higher than the menu bar leaves a picture without rows (the
// empty picture, 0 x 0) while the output items are enabled. The commands
// then treat it as the empty picture it is: "Drucken" prints a blank page and the save
// commands write a BMP file without pixels, 0 x 0, so that what comes out
// is always what the window shows.

#include <QFileDialog>

#include "app/form1.h"
#include "app/plot_surface.h"
#include "app/save_dialog.h"
#include "output/picture_file.h"

void TForm1::Drucken1Click() { printer_.Print(Image1->Picture()); }

void TForm1::druckeinrClick() { printer_.Setup(this); }

std::optional<std::string> TForm1::AskFileName() {
    // Made at its first use rather than with the window: the dialog reads
    // the working folder, which a start without saving need not wait for.
    if (!SaveDialog1) SaveDialog1 = CreateSaveDialog(this);
    const std::optional<QString> chosen = ExecuteSaveDialog(*SaveDialog1);
    if (!chosen) return std::nullopt;
    return chosen->toStdString();
}

void TForm1::WritePicture(const std::string& path) {
    WritePictureFile(Image1->Picture(), QString::fromStdString(path));
}
