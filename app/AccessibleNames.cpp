// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AccessibleNames.h"

#include "app/PictureControl.h"
#include "app/SpeedButton.h"
#include "app/TableTexts.h"
#include "app/ToggleButtons.h"
#include "catalogue/CatalogueTable.h"
#include "catalogue/HitTest.h"
#include "stage/StageTables.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace quiro {

namespace {

// Gives the main window's controls their spoken names, descriptions and roles, and puts the place
// under the pointer into words. Fixed texts sit in a table keyed by object name; those that carry
// numbers or captions are built from other tables at run time. nameControlsForScreenReaders looks
// the controls up by name below the window, so it has to run after they have been made. The two
// place functions keep no state and answer from the hit tests alone.
struct ControlName
{
    const char *objectName;
    const char *name;        // UTF-8
    const char *description; // UTF-8, or nullptr
};

// The object names must match those given where the controls are made, for example Pan, BRaz and
// Ela in AdjustPanel. A null description means that this table sets none.
constexpr ControlName kNames[] = {
    {"Visu", "Aperçu de l'image finale", "L'avatar tel qu'au dernier choix de taille."},
    {"VuTous", "Catalogue des parties", "Cliquez sur une vignette pour la mettre sur l'avatar."},
    {"Pi", "Choix des souliers", "Souliers rouges à gauche, bleus à droite."},
    {"P2", "Manche de la pancarte", nullptr},
    {"Sou", "Souliers de l'avatar", nullptr},
    {"Tete", "Tête de l'avatar", nullptr},
    {"Oe", "Yeux de l'avatar", nullptr},
    {"Bo", "Bouche de l'avatar", nullptr},
    {"So", "Sourcils de l'avatar", nullptr},
    {"Ba", "Barbe de l'avatar", nullptr},
    {"Ch", "Cheveux de l'avatar", nullptr},
    {"Lu", "Lunettes de l'avatar", nullptr},
    {"Ca", "Chapeau de l'avatar", nullptr},
    {"Main", "Main de l'avatar", nullptr},
    {"Di", "Accessoire de l'avatar", nullptr},
    {"PP1", "Pancarte de l'avatar", "Le clic droit ouvre le menu de l'éditeur."},
    {"Label2", "Mention du logiciel", nullptr},
    {"SpeedButton16", "Site de l'auteur", "Ouvre le site de l'auteur dans le navigateur."},
    {"SpeedButton17", "Déplacer la fenêtre", "Maintenez le bouton et déplacez la souris."},
    {"Image1", "Déplacer vers la gauche", "Maintenez pour déplacer l'élément en cours."},
    {"Image2", "Déplacer vers la droite", "Maintenez pour déplacer l'élément en cours."},
    {"Image3", "Déplacer vers le haut", "Maintenez pour déplacer l'élément en cours."},
    {"Image4", "Déplacer vers le bas", "Maintenez pour déplacer l'élément en cours."},
    {"Ela", "Grossir", "Maintenez pour agrandir l'élément en cours."},
    {"MAI", "Maigrir", "Maintenez pour rétrécir l'élément en cours."},
    {"Label7", "Élément en cours", nullptr},
    {"BRaz", "Remise à zéro", "Enlève toutes les parties sauf la tête."},
    {"SpeedButton11", "Main gauche", "Montre ou cache la main levée."},
    {"SpeedButton10", "Pancarte", "Montre ou cache la pancarte et son manche."},
    {"SpeedButton1", "Aide", "Ouvre la page d'aide."},
    // The slider's description and the sign lines' are made from their tables
    // (see setAccessibleNames).
    {"TrackBar1", "Taille de l'image finale", nullptr},
    {"Edit1", "Ligne 1 de la pancarte", nullptr},
    {"Edit2", "Ligne 2 de la pancarte", nullptr},
    {"RadioGroup1", "Choix pour sauvegardes", nullptr},
    {"SavVisu", "Sauve l'image", "Enregistre l'image finale sous Image01 dans le dossier courant."},
    {"SpeedButton15", "Fermer", "Ferme l'éditeur."},
    {"Pan", "Réglage de l'élément", nullptr},
    {"Shape2", "Cadre des déplacements", nullptr},
    {"Shape1", "Cadre avec ou sans", nullptr},
    {"Panel1", "Pancarte et image finale", nullptr},
    {"Panel3", "Fermeture", nullptr},
};

// The program's own widgets draw themselves; they tell screen readers what
// kind of control they are.
QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    // Returning null tells Qt that this factory has no answer for the object, so it looks further.
    // The widget check also makes the static_cast below valid.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Qt passes the class name from the meta-object, which includes the namespace, and then tries
    // the base classes' names in turn, so a subclass gets the same role.
    if (className == QLatin1String("quiro::SpeedButton"))
        return new QAccessibleWidget(widget, QAccessible::Button);
    if (className == QLatin1String("quiro::PictureControl"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}

} // namespace

void nameControlsForScreenReaders(QWidget *window)
{
    // A static local is initialised once, so a later call for another window does not run the
    // installation again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    window->setAccessibleName(QStringLiteral("Quiro-Editeur Avatars-Emoticones"));
    for (const ControlName &entry : kNames) {
        // findChild searches the whole tree below the window. A row whose control is not found is
        // passed over without a message, so a renamed control quietly loses its spoken name.
        if (QWidget *control = window->findChild<QWidget *>(QLatin1String(entry.objectName))) {
            control->setAccessibleName(QString::fromUtf8(entry.name));
            if (entry.description)
                control->setAccessibleDescription(QString::fromUtf8(entry.description));
        }
    }
    const auto describe = [window](const char *objectName, const QString &description) {
        if (QWidget *control = window->findChild<QWidget *>(QLatin1String(objectName)))
            control->setAccessibleDescription(description);
    };
    // The table loop left these three controls without a description. The sizes and the line
    // length are read from where they are defined, so the spoken text follows a change there.
    describe("TrackBar1", QStringLiteral("En haut : pas de taille choisie ; puis %1.")
                              .arg(joinedList(finalSizeTexts(), QStringLiteral(" et "))));
    const QString lineLimit = QStringLiteral("%1 caractères au plus.").arg(kMaxSignLineLength);
    describe("Edit1", lineLimit);
    describe("Edit2", lineLimit);
    for (const ToggleButton &toggle : kToggleButtons) {
        // The button is found by the objectName that AdjustPanel::addToggle gives it, and the
        // caption shown on it ends the spoken name.
        if (QWidget *button = window->findChild<QWidget *>(QLatin1String(toggle.objectName))) {
            button->setAccessibleName(
                QStringLiteral("Avec ou sans : %1").arg(QString::fromUtf8(toggle.caption)));
            button->setAccessibleDescription(
                QStringLiteral("Enlève la partie, ou remet la partie de départ."));
        }
    }
}

QString stripPlaceDescription(int x, int y)
{
    const CatalogueHit hit = catalogueHitTest(x, y);
    if (!hit.hit)
        return {};
    const QString element = QString::fromUtf8(avatarElementSpec(avatarElementOf(hit.element)).name);
    // The place belongs to an element but holds no part, so there is no number to add.
    if (!hit.part)
        return element;
    return QStringLiteral("%1 n° %2").arg(element).arg(hit.part->number());
}

QString shoePlaceDescription(int x, int y)
{
    const std::optional<PartName> shoes = shoeHitTest(x, y);
    if (!shoes)
        return {};
    // A hit that is not kShoesRight is taken as the red pair, so a third pair would need its own
    // case here.
    return *shoes == PartName(kShoesRight) ? QStringLiteral("Souliers bleus")
                                           : QStringLiteral("Souliers rouges");
}

} // namespace quiro
