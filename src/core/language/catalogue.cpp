#include "core/language/catalogue.h"

#include <cstddef>
#include <iterator>

namespace vi {
namespace {

struct Entry {
  Text text;
  std::u16string_view german, french, english;
};

constexpr Entry kCatalogue[] = {
    {Text::WhereTo, u"wohin", u"Installer où", u"where to"},
    {Text::DesktopIcon, u"Desktop Link erstellen", u"Créer un raccourci sur le bureau",
     u"create Desktop Icon"},
    {Text::StopMessage, u"Installation ABGEBROCHEN !", u"Installation ARRETÉE !",
     u"Installation interrupted !"},
    {Text::StopRunQuestion, u"Die Installation läuft noch. Soll sie abgebrochen werden?",
     u"L'installation est en cours. Faut-il l'arrêter ?",
     u"The installation is still running. Stop it?"},
    {Text::RunStoppedLine, u"> Die Installation wurde abgebrochen.",
     u"> L'installation a été arrêtée.", u"> The installation was stopped."},
    {Text::ActiveLead, u"Anwendung auf allen Geräten ", u"", u""},
    {Text::ActiveVerb, u"beenden", u"Quitter l'application", u"Close the application"},
    {Text::ActiveRest, u" - bereit ?", u" partout - prêt ?", u" on all devices - ready ?"},
    {Text::ActiveHint, u"Nein: Meldung ist falsch", u"Non: Message est faux",
     u"No: Message is incorrect"},
    {Text::InUseCaption, u"Datei in Benutzung", u"Fichier utilisé", u"File in use"},
    {Text::InUse, u" ist in Benutzung", u" est utilisé", u" is in use"},
    {Text::InUseBy, u" von ", u" par ", u" by "},
    {Text::InUseHint, u"OK: erneut prüfen - Nein: Installation abbrechen",
     u"OK: réessayer - Non: annuler l'installation",
     u"OK: try again - No: cancel the installation"},
    {Text::Retry, u"neuer Versuch", u"nouvel essai", u"retry"},
    {Text::ConnectionLost, u"Verbindung unterbrochen", u"connexion perdue", u"connection lost"},
    {Text::TimedOut, u"Zeitüberschreitung", u"délai dépassé", u"time-out"},
    {Text::ServerReply, u"Serverantwort", u"réponse du serveur", u"server reply"},
    {Text::InterruptedPutBack, u"> Eine unterbrochene Installation wurde zurückgenommen.",
     u"> Une installation interrompue a été annulée.",
     u"> An interrupted installation was put back."},
    {Text::InterruptedCompleted, u"> Eine unterbrochene Installation wurde abgeschlossen.",
     u"> Une installation interrompue a été achevée.",
     u"> An interrupted installation was completed."},
    {Text::FolderTooLong, u"Der Pfad des Zielordners ist zu lang.",
     u"Le chemin du dossier cible est trop long.", u"The target folder's path is too long."},
    {Text::ListWithoutHeader, u"Die Dateiliste hat keinen gültigen Kopf.",
     u"La liste des fichiers n'a pas d'en-tête valide.", u"The file list has no valid header."},
    {Text::ListForeign, u"Die Dateiliste ist für %.", u"La liste des fichiers est pour %.",
     u"The file list is for %."},
    {Text::ListExpired, u"Die Dateiliste galt bis %.", u"La liste des fichiers valait jusqu'au %.",
     u"The file list expired after %."},
    {Text::ListOlder, u"Version % ist älter als die installierte %.",
     u"La version % est antérieure à la version installée %.",
     u"Version % is older than the installed %."},
    {Text::UninstallCaption, u"Entfernen", u"Désinstaller", u"Uninstall"},
    {Text::RemoveSettings, u"auch meine Einstellungen entfernen", u"supprimer aussi mes réglages",
     u"also remove my settings"},
    {Text::RemovalLead, u"> Veltrano ", u"> Désinstaller Veltrano ", u"> Remove Veltrano "},
    {Text::RemovalFrom, u" entfernen aus ", u" de ", u" from "},
    {Text::ReplacingFiles, u"Veltrano wird gerade installiert.",
     u"Veltrano est en cours d'installation.", u"Veltrano is being installed."},
    {Text::NoCaption, u"&Nein", u"Non", u"No"},
    {Text::CommandLineHelp,
     u"VeltranoInst [Schalter]\n\n"
     u"/SILENT\tFenster zeigen, sofort installieren, nichts fragen\n"
     u"/VERYSILENT\tohne Fenster installieren\n"
     u"/DIR=Ordner\tZielordner (wird angelegt, wenn er fehlt)\n"
     u"/LANG=de|fr|en\tSprache\n"
     u"/NOICONS\tkeine Verknüpfung auf dem Desktop\n"
     u"/NORUN\tVeltrano am Ende nicht starten\n"
     u"/UNINSTALL\tVeltrano hier entfernen\n"
     u"/REMOVECONFIG\tmit Einstellungen\n"
     u"/LOG=Datei\tProtokoll dieses Laufs (sonst %TEMP%\\VeltranoInst.log)\n"
     u"/? oder /HELP\tdiese Liste\n\n"
     u"Rückgabewerte: 0 installiert/entfernt, 1 fehlgeschlagen, 2 ungültiger Aufruf oder Einstellungen, "
     u"3 abgebrochen, 4 Veltrano läuft noch, 5 ein anderer Installer läuft schon, "
     u"6 installiert, nicht gestartet",
     u"VeltranoInst [options]\n\n"
     u"/SILENT\tafficher la fenêtre, installer tout de suite, sans question\n"
     u"/VERYSILENT\tinstaller sans fenêtre\n"
     u"/DIR=dossier\tdossier cible (créé s'il manque)\n"
     u"/LANG=de|fr|en\tlangue\n"
     u"/NOICONS\tpas de raccourci sur le bureau\n"
     u"/NORUN\tne pas lancer Veltrano à la fin\n"
     u"/UNINSTALL\tdésinstaller Veltrano d'ici\n"
     u"/REMOVECONFIG\tavec les réglages\n"
     u"/LOG=fichier\tjournal de cette exécution (sinon %TEMP%\\VeltranoInst.log)\n"
     u"/? ou /HELP\tcette liste\n\n"
     u"Codes de sortie : 0 installé/désinstallé, 1 échec, 2 appel ou paramètres incorrects, 3 annulé, "
     u"4 Veltrano est en cours d'utilisation, 5 un autre installateur tourne déjà, "
     u"6 installé, non lancé",
     u"VeltranoInst [switches]\n\n"
     u"/SILENT\tshow the window, install at once, ask nothing\n"
     u"/VERYSILENT\tinstall without a window\n"
     u"/DIR=folder\ttarget folder (created when missing)\n"
     u"/LANG=de|fr|en\tinterface language\n"
     u"/NOICONS\tno desktop shortcut\n"
     u"/NORUN\tdo not start Veltrano at the end\n"
     u"/UNINSTALL\tremove Veltrano from here\n"
     u"/REMOVECONFIG\twith its settings\n"
     u"/LOG=file\tlog of this run (otherwise %TEMP%\\VeltranoInst.log)\n"
     u"/? or /HELP\tthis list\n\n"
     u"Exit codes: 0 installed/removed, 1 failed, 2 bad command line or settings, 3 cancelled, "
     u"4 Veltrano is in use, 5 another installer is already running, "
     u"6 installed, not started"},
    {Text::RejectedSwitch, u"Unbekannter Schalter oder ungültiger Wert: ",
     u"Option inconnue ou valeur incorrecte : ", u"Unknown switch or bad value: "},
};

// Each entry stands at the position of its name, so a lookup is an index.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < std::size(kCatalogue); ++i) {
    if (static_cast<std::size_t>(kCatalogue[i].text) != i) return false;
  }
  return static_cast<std::size_t>(Text::RejectedSwitch) + 1 == std::size(kCatalogue);
}
static_assert(InOrder(), "the catalogue lists every text once, in the order of their names");

}  // namespace

std::u16string_view TextOf(Language language, Text text) {
  const Entry& entry = kCatalogue[static_cast<std::size_t>(text)];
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
