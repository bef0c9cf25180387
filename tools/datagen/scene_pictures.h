#pragma once
// The six story pictures, each painted at the size its scene reads.

#include <QImage>

namespace datagen::scene {

QImage PaintHangar();          // VC1: back from a sortie, the air conditioning broke
QImage PaintHolodeckBeach();   // VC2: the wide beach panorama, panned right to left
QImage PaintConcertStage();    // VC3: the tall singing picture, panned bottom to top
QImage PaintShoppingStreet();  // VC4: a shopping spree with Mr. Bona the lizard
QImage PaintAwardCeremony();   // VC5: the president's decoration
QImage PaintCoronation();      // VC6: the new queen on her balcony

// A canvas of the given size with antialiased painting switched on by the caller.
QImage NewCanvas(int width, int height);

}  // namespace datagen::scene
