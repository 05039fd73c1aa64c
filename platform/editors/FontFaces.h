#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The faces the forms ask for, mapped to scalable faces with the same metrics where the system has
// them, so that the sizes the forms were drawn with still hold their texts at any scale of the
// screen: Wine's Tahoma, DejaVu Sans Condensed for Tahoma's bold, Liberation Sans for MS Sans
// Serif, the Liberation faces for Times New Roman, Arial and Courier New, and a monospace face for
// the terminal face. Each face falls back to a DejaVu face when its relative is missing.
// Sizes are character heights in pixels at 96 dpi, as the forms give them. The terminal face is
// Liberation Mono at the asked size, its characters 0.4 pixels closer at 12 pixels: a cell of 6.8
// pixels, so that the date columns (134 and 138 pixels) show every date and time whole. 13 pixels
// would come closer to the terminal's 8-pixel cell, but would cut the seconds off every date.
class FontFaces
{
public:
    static QFont font(const QString &face, int pixelSize, bool bold = false);

    // The families tried for a face in a weight, best first; the last one every installation has.
    // Only the scalable ones among them are used.
    static QStringList candidates(const QString &face, bool bold = false);
    // Registers the metric-compatible faces that are installed outside the system's font
    // folders; done once, before the first face is resolved.
    static void registerInstalledFaces();
    // Registers those faces and reads the system's list of faces, the costly first steps of
    // resolving any face; safe on any thread, so that it can run beside other start-up work.
    static void prepare();
};
