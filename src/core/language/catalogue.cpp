#include "core/language/catalogue.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string>

#include "core/text/convert.h"

namespace vi {
namespace {

// The texts are kept as UTF-8, half the size of UTF-16 for these languages, and widened once
// when the program starts.
struct Entry {
  Text text;
  std::string_view german, french, english;
};

constexpr Entry kCatalogue[] = {
    {Text::WhereTo, "wohin", "Installer où", "where to"},
    {Text::DesktopIcon, "Desktop Link erstellen", "Créer un raccourci sur le bureau",
     "create Desktop Icon"},
    {Text::StopMessage, "Installation ABGEBROCHEN !", "Installation ARRETÉE !",
     "Installation interrupted !"},
    {Text::StopRunQuestion, "Die Installation läuft noch. Soll sie abgebrochen werden?",
     "L'installation est en cours. Faut-il l'arrêter ?",
     "The installation is still running. Stop it?"},
    {Text::RunStoppedLine, "> Die Installation wurde abgebrochen.",
     "> L'installation a été arrêtée.", "> The installation was stopped."},
    {Text::ActiveLead, "Anwendung auf allen Geräten ", "", ""},
    {Text::ActiveVerb, "beenden", "Quitter l'application", "Close the application"},
    {Text::ActiveRest, " - bereit ?", " partout - prêt ?", " on all devices - ready ?"},
    {Text::ActiveHint, "Nein: Meldung ist falsch", "Non: Message est faux",
     "No: Message is incorrect"},
    {Text::InUseCaption, "Datei in Benutzung", "Fichier utilisé", "File in use"},
    {Text::InUse, " ist in Benutzung", " est utilisé", " is in use"},
    {Text::InUseBy, " von ", " par ", " by "},
    {Text::InUseHint, "OK: erneut prüfen - Nein: Installation abbrechen",
     "OK: réessayer - Non: annuler l'installation", "OK: try again - No: cancel the installation"},
    {Text::Retry, "neuer Versuch", "nouvel essai", "retry"},
    {Text::ConnectionLost, "Verbindung unterbrochen", "connexion perdue", "connection lost"},
    {Text::TimedOut, "Zeitüberschreitung", "délai dépassé", "time-out"},
    {Text::ServerReply, "Serverantwort", "réponse du serveur", "server reply"},
    {Text::NextServer, "nächster Server", "serveur suivant", "next server"},
    {Text::InterruptedPutBack, "> Eine unterbrochene Installation wurde zurückgenommen.",
     "> Une installation interrompue a été annulée.",
     "> An interrupted installation was put back."},
    {Text::InterruptedCompleted, "> Eine unterbrochene Installation wurde abgeschlossen.",
     "> Une installation interrompue a été achevée.",
     "> An interrupted installation was completed."},
    {Text::FolderTooLong, "Der Pfad des Zielordners ist zu lang.",
     "Le chemin du dossier cible est trop long.", "The target folder's path is too long."},
    {Text::ListWithoutHeader, "Dateiliste ohne gültigen Kopf.", "Liste sans en-tête valide.",
     "File list without a valid header."},
    {Text::ListForeign, "Dateiliste für %.", "Liste pour %.", "File list for %."},
    {Text::ListExpired, "Dateiliste gültig bis %.", "Liste valable jusqu'au %.",
     "File list valid until %."},
    {Text::ListOlder, "Version % ist älter als die installierte %.",
     "Version % antérieure à la version installée %.", "Version % is older than the installed %."},
    {Text::UninstallCaption, "Entfernen", "Désinstaller", "Uninstall"},
    {Text::RemoveSettings, "auch meine Einstellungen entfernen", "supprimer aussi mes réglages",
     "also remove my settings"},
    {Text::RemovalLead, "> Veltrano ", "> Désinstaller Veltrano ", "> Remove Veltrano "},
    {Text::RemovalFrom, " entfernen aus ", " de ", " from "},
    {Text::ReplacingFiles, "Veltrano wird gerade installiert.",
     "Veltrano est en cours d'installation.", "Veltrano is being installed."},
    {Text::BrowseName, "Durchsuchen…", "Parcourir…", "Browse…"},
    {Text::LogName, "Protokoll", "Journal", "Log"},
    {Text::ConnectingTo, "Verbindung mit ", "Connexion à ", "connecting to "},
    {Text::BytesOf, " von ", " sur ", " of "},
    {Text::Megabytes, " MB", " Mo", " MB"},
    {Text::KilobytesPerSecond, " KB/s", " Ko/s", " KB/s"},
    {Text::TimeLeft, "Restzeit ", "temps restant ", "time left "},
    {Text::ProxyLogin, "Anmeldung am Proxy", "Connexion au proxy", "Proxy sign-in"},
    {Text::ProxyUser, "Benutzername:", "Nom d'utilisateur :", "User name:"},
    {Text::ProxyPassword, "Kennwort:", "Mot de passe :", "Password:"},
    {Text::CancelCaption, "Abbrechen", "Annuler", "Cancel"},
    {Text::NoCaption, "&Nein", "Non", "No"},
    {Text::CommandLineHelp,
     "VeltranoInst [Schalter]\n\n"
     "/SILENT\tFenster zeigen, sofort installieren, nichts fragen\n"
     "/VERYSILENT\tohne Fenster installieren\n"
     "/DIR=Ordner\tZielordner (wird angelegt, wenn er fehlt)\n"
     "/LANG=de|fr|en\tSprache\n"
     "/NOICONS\tkeine Verknüpfung auf dem Desktop\n"
     "/NORUN\tVeltrano am Ende nicht starten\n"
     "/UNINSTALL\tVeltrano hier entfernen\n"
     "/REMOVECONFIG\tmit Einstellungen\n"
     "/LOG=Datei\tProtokoll dieses Laufs (sonst %TEMP%\\VeltranoInst.log)\n"
     "/? oder /HELP\tdiese Liste\n\n"
     "Rückgabewerte: 0 installiert/entfernt, 1 fehlgeschlagen, 2 ungültiger Aufruf oder "
     "Einstellungen, 3 abgebrochen, 4 Veltrano läuft noch, 5 ein anderer Installer läuft schon, "
     "6 installiert, nicht gestartet",
     "VeltranoInst [options]\n\n"
     "/SILENT\tafficher la fenêtre, installer tout de suite, sans question\n"
     "/VERYSILENT\tinstaller sans fenêtre\n"
     "/DIR=dossier\tdossier cible (créé s'il manque)\n"
     "/LANG=de|fr|en\tlangue\n"
     "/NOICONS\tpas de raccourci sur le bureau\n"
     "/NORUN\tne pas lancer Veltrano à la fin\n"
     "/UNINSTALL\tdésinstaller Veltrano d'ici\n"
     "/REMOVECONFIG\tavec les réglages\n"
     "/LOG=fichier\tjournal de cette exécution (sinon %TEMP%\\VeltranoInst.log)\n"
     "/? ou /HELP\tcette liste\n\n"
     "Codes de sortie : 0 installé/désinstallé, 1 échec, 2 appel ou paramètres incorrects, "
     "3 annulé, 4 Veltrano est en cours d'utilisation, 5 un autre installateur tourne déjà, "
     "6 installé, non lancé",
     "VeltranoInst [switches]\n\n"
     "/SILENT\tshow the window, install at once, ask nothing\n"
     "/VERYSILENT\tinstall without a window\n"
     "/DIR=folder\ttarget folder (created when missing)\n"
     "/LANG=de|fr|en\tinterface language\n"
     "/NOICONS\tno desktop shortcut\n"
     "/NORUN\tdo not start Veltrano at the end\n"
     "/UNINSTALL\tremove Veltrano from here\n"
     "/REMOVECONFIG\twith its settings\n"
     "/LOG=file\tlog of this run (otherwise %TEMP%\\VeltranoInst.log)\n"
     "/? or /HELP\tthis list\n\n"
     "Exit codes: 0 installed/removed, 1 failed, 2 bad command line or settings, 3 cancelled, "
     "4 Veltrano is in use, 5 another installer is already running, "
     "6 installed, not started"},
    {Text::RejectedSwitch, "Unbekannter Schalter oder ungültiger Wert: ",
     "Option inconnue ou valeur incorrecte : ", "Unknown switch or bad value: "},
};

// Each entry stands at the position of its name, so a lookup is an index.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < std::size(kCatalogue); ++i) {
    if (static_cast<std::size_t>(kCatalogue[i].text) != i) return false;
  }
  return static_cast<std::size_t>(Text::RejectedSwitch) + 1 == std::size(kCatalogue);
}
static_assert(InOrder(), "the catalogue lists every text once, in the order of their names");

static_assert(std::string_view("ü").size() == 2, "narrow literals are UTF-8");

struct WideTexts {
  std::u16string german, french, english;
};

// Made before the program's own code runs, so no thread ever sees it half made.
const std::array<WideTexts, std::size(kCatalogue)> kWideTexts = [] {
  std::array<WideTexts, std::size(kCatalogue)> texts;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i] = {Utf8ToUtf16(kCatalogue[i].german), Utf8ToUtf16(kCatalogue[i].french),
                Utf8ToUtf16(kCatalogue[i].english)};
  }
  return texts;
}();

}  // namespace

std::u16string_view TextOf(Language language, Text text) {
  const WideTexts& entry = kWideTexts[static_cast<std::size_t>(text)];
  switch (language) {
    case Language::German:
      return entry.german;
    case Language::French:
      return entry.french;
    default:
      return entry.english;
  }
}

}  // namespace vi
