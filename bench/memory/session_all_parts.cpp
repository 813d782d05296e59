// SPDX-License-Identifier: GPL-3.0-or-later
// A session that loads every part once: the editor as main() starts it, the
// default avatar drawn, then a press on every column of the catalogue strip
// and on both shoe tiles, each followed by its repaint; then the process exits.
// compare.sh reads its peak memory against the bare Qt window's.
#include "app/MainWindow.h"
#include "app/QtDesktop.h"
#include "catalogue/CatalogueTable.h"

#include <QApplication>
#include <QImageReader>
#include <QStyleFactory>

#include <cstdio>

namespace {

// Errors are counted, never shown: a modal box would stop the measurement.
class CountingDesktop : public quiro::QtDesktop
{
public:
    void showMessage(const QString &) override {}
    void showError(const QString &text) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        ++errors;
    }
    int errors = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    using namespace quiro;
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QImageReader::setAllocationLimit(64);
    CountingDesktop desktop;
    MainWindow window(desktop);
    desktop.setWindow(&window);
    window.show();
    window.activateOnce();
    window.repaint();

    int loads = 0;
    for (const CatalogueBand &band : kCatalogueBands) {
        int first = band.axis == BandAxis::Columns ? band.xFirst : band.yFirst;
        for (int last : band.bounds) {
            const int x = band.axis == BandAxis::Columns ? first : band.xFirst;
            const int y = band.axis == BandAxis::Columns ? band.yFirst : first;
            runGuarded(desktop, [&] { window.editor().pickFromCatalogue(x, y); });
            window.repaint();
            first = last + 1;
            ++loads;
        }
    }
    for (int x : {0, kShoeRightFirstX}) {
        runGuarded(desktop, [&] { window.editor().pickShoes(x, 0); });
        window.repaint();
        ++loads;
    }
    QCoreApplication::processEvents();
    std::printf("%d part loads, %d errors\n", loads, desktop.errors);
    return desktop.errors == 0 ? 0 : 1;
}
