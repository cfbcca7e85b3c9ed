// Every replaceable text of the program, in the order in which ApplyLanguage
// reads the language file: section, key, French default and what kind of
// target the text has. This table is the only place a replaceable text is
// written; the texts of dialogs and messages are read from TextTable through
// it, and the main window's command table says which object each window text
// goes to.
#pragma once

#include <QString>

#include <cstddef>
#include <iterator>

// TextTarget splits the rows in two. Rows with TextTarget::TextTable are kept in TextTable; every
// other value leaves the text to the main window. countLanguageTexts and MessageKey::indexOf use
// exactly this test, so changing a row's target moves it from one group to the other and renumbers
// the later TextTable rows.
enum class TextTarget {
    TextTable,     // kept in TextTable for the dialogs and messages
    MenuCaption,   // title of a QMenu or text of a plain menu QAction
    // Most ActionCaption rows are followed by the ActionHint row of the same action, as with
    // "actopencapt" and "actopenhint". "MenCompCapt" and "MenCompRCapt" are followed by ButtonHint
    // rows instead.
    ActionCaption, // text of a QAction shared by menu item, button and shortcut
    ActionHint,    // hint of a QAction (tooltip is the part before "|")
    // "EdUndoHint" appears twice in the table, once as ActionHint and once as ButtonHint. Both
    // rows share EdUndoHintDefault, so the undo action and its button get the same default from
    // one key.
    ButtonHint,    // hint of a QToolButton of its own, kept apart from its action's
    TabCaption,    // text of a page's tab in the results pane "pagecontrol1"
};

// Every field is a pointer to a string literal or an enum value, so LanguageText stays a literal
// type. That lets LanguageDefaults be constexpr and be walked at compile time by
// countLanguageTexts and MessageKey::indexOf.
struct LanguageText {
    // The section and key are narrow literals. MessageKey compares them as std::string_view, so a
    // lookup matches only the exact spelling, case included.
    const char* section;
    const char* key;
    // A UTF-16 literal holds the accented French text directly. defaultText turns it into a
    // QString.
    const char16_t* frenchDefault;
    TextTarget target; // where the text goes: the main window's objects
                       // bind their texts by section and key

    QString sectionName() const { return QString::fromLatin1(section); }
    // The name is read as Latin-1 and a new QString is built on each call. The same applies to
    // sectionName and defaultText.
    QString keyName() const { return QString::fromLatin1(key); }
    QString defaultText() const { return QString::fromUtf16(frenchDefault); }
};

// Read twice, for the undo action and for the undo button.
inline constexpr const char16_t* EdUndoHintDefault = u"Défaire|Rétablir la dernière action";

// The order of rows is the order in which ApplyLanguage reads the language file. It also numbers
// the TextTable rows among themselves, and that number is a MessageKey's index. All 26 "[erreur]"
// rows are TextTable rows, numbered 0 to 25, and no "[menus]" row is one, so "Dialog"/"AskRepText"
// gets index 26. Inserting a TextTable row shifts the index of every later one, but the indexes
// are recomputed at compile time. Texts containing "%s" are patterns meant to be filled by
// substitute, one argument per "%s", in order.
inline constexpr LanguageText LanguageDefaults[] = {
    // [erreur]
    {"erreur", "texte_non_trouve", u"texte non trouvé", TextTarget::TextTable},
    {"erreur", "imp_acc_fich", u"Impossible d'acceder au fichier ", TextTarget::TextTable},
    {"erreur", "pas_fich_comp", u"pas de fichier à compiler", TextTarget::TextTable},
    {"erreur", "eff_hist", u"E&ffacer l'historique", TextTarget::TextTable},
    {"erreur", "enr_ce_nouv_fich", u"Enregistrer ce nouveau fichier ?", TextTarget::TextTable},
    {"erreur", "enr_modif", u"Enregistrer les modifications dans ", TextTarget::TextTable},
    {"erreur", "cont_dans", u"contenu dans l'Edit ", TextTarget::TextTable},
    {"erreur", "chain_rech", u"Chaine recherchée ", TextTarget::TextTable},
    {"erreur", "non_trouv", u" non trouvée", TextTarget::TextTable},
    {"erreur", "info", u"Information", TextTarget::TextTable},
    {"erreur", "enr_utf8",
     u"Ce document contient des caractères que son codage Windows-1252 ne peut pas représenter. L'enregistrer en UTF-8 "
     u"?",
     TextTarget::TextTable},
    {"erreur", "imp_creer_fich", u"Impossible de créer le fichier \"%s\". %s", TextTarget::TextTable},
    {"erreur", "imp_imprimer", u"Impossible d'imprimer le document.", TextTarget::TextTable},
    {"erreur", "lic_lect_seule", u"Ce document est en lecture seule : l'en-tête de licence ne peut pas y être inséré.",
     TextTarget::TextTable},
    {"erreur", "rempl_lect_seule", u"Ce document est en lecture seule : rien n'y peut être remplacé.",
     TextTarget::TextTable},
    {"erreur", "exp_reg_incorrecte", u"Expression régulière incorrecte : %s (%s, caractère %s)", TextTarget::TextTable},
    {"erreur", "question_rempl",
     u"La question de remplacement (clé AskRepText de la section [Dialog] du fichier de langue) ne peut pas être "
     u"posée, elle ne doit demander qu'un texte : %s",
     TextTarget::TextTable},
    {"erreur", "ligne_complexe", u"Non parcouru, expression trop complexe : ligne %s", TextTarget::TextTable},
    {"erreur", "disque_modifie", u"Le fichier \"%s\" a été modifié sur le disque.", TextTarget::TextTable},
    {"erreur", "disque_supprime", u"Le fichier \"%s\" a été supprimé du disque.", TextTarget::TextTable},
    {"erreur", "ecraser", u"Écraser ?", TextTarget::TextTable},
    {"erreur", "recharger_modif",
     u"Le document \"%s\" contient des modifications non enregistrées. Le recharger depuis le disque ?",
     TextTarget::TextTable},
    {"erreur", "secours_inactif",
     u"La copie de secours des documents non enregistrés est arrêtée : impossible d'écrire dans \"%s\" (%s).",
     TextTarget::TextTable},
    {"erreur", "recup_supprimer", u"Supprimer définitivement ces %s documents non enregistrés ?",
     TextTarget::TextTable},
    {"erreur", "recup_pas_de_place",
     u"Pas d'emplacement libre pour %s document(s) : ils seront proposés au prochain démarrage.",
     TextTarget::TextTable},
    {"erreur", "session_manque", u"Ces documents de la dernière session n'existent plus :", TextTarget::TextTable},
    // [menus]
    {"menus", "MenFichier", u"&Fichier", TextTarget::MenuCaption},
    {"menus", "MenFicNouv", u"&Nouveau", TextTarget::MenuCaption},
    {"menus", "MenSVide", u"&Source Vide", TextTarget::MenuCaption},
    {"menus", "actopencapt", u"&Ouvrir", TextTarget::ActionCaption},
    {"menus", "actopenhint", u"Ouvrir un document", TextTarget::ActionHint},
    {"menus", "actfclosecapt", u"&Fermer", TextTarget::ActionCaption},
    {"menus", "actfclosehint", u"Fermer le document", TextTarget::ActionHint},
    {"menus", "actfSavecapt", u"&Enregistrer", TextTarget::ActionCaption},
    {"menus", "actfSavehint", u"Enregistrer le document", TextTarget::ActionHint},
    {"menus", "actfSaveAscapt", u"Enregistrer &sous", TextTarget::ActionCaption},
    {"menus", "actfSaveAshint", u"Enregistrer sous", TextTarget::ActionHint},
    {"menus", "actfSaveAllcapt", u"Tout enregi&strer", TextTarget::ActionCaption},
    {"menus", "actfSaveAllhint", u"Enregistrer tous les documents", TextTarget::ActionHint},
    {"menus", "menexp", u"&Export", TextTarget::MenuCaption},
    {"menus", "menhtml", u"&Html", TextTarget::MenuCaption},
    {"menus", "menRtf", u"&Rtf", TextTarget::MenuCaption},
    {"menus", "menTex", u"&Tex", TextTarget::MenuCaption},
    {"menus", "menprint", u"&Imprimer", TextTarget::MenuCaption},
    {"menus", "MenQuitCapt", u"&Quitter", TextTarget::MenuCaption},
    {"menus", "MenEffHistCapt", u"E&ffacer l'historique", TextTarget::MenuCaption},
    {"menus", "MenEdit", u"&Edition", TextTarget::MenuCaption},
    {"menus", "EdUndoCapt", u"&Annuler", TextTarget::ActionCaption},
    {"menus", "EdUndoHint", EdUndoHintDefault, TextTarget::ActionHint},
    {"menus", "EdUndoHint", EdUndoHintDefault, TextTarget::ButtonHint},
    {"menus", "EdRedoCapt", u"Réta&blir", TextTarget::ActionCaption},
    {"menus", "EdRedoHint", u"Refaire la dernière action", TextTarget::ActionHint},
    {"menus", "EdCutCapt", u"Cou&per", TextTarget::ActionCaption},
    {"menus", "EdCutHint", u"Couper la sélection et la mettre dans le Presse-papiers", TextTarget::ActionHint},
    {"menus", "EdCopyCapt", u"&Copier", TextTarget::ActionCaption},
    {"menus", "EdCopyHint", u"Copier la sélection et la mettre dans le Presse-papiers", TextTarget::ActionHint},
    {"menus", "EdPasteCapt", u"Co&ller", TextTarget::ActionCaption},
    {"menus", "EdPasteHint", u"Insérer le contenu du Presse-papiers", TextTarget::ActionHint},
    {"menus", "MenSearch", u"&Chercher", TextTarget::MenuCaption},
    {"menus", "actsearchcapt", u"Re&chercher", TextTarget::ActionCaption},
    {"menus", "actsearchhint", u"Rechercher", TextTarget::ActionHint},
    {"menus", "actsearchNcapt", u"Rechercher &suivant", TextTarget::ActionCaption},
    {"menus", "actsearchNhint", u"Rechercher le suivant", TextTarget::ActionHint},
    {"menus", "actsearchPcapt", u"Rechercher &Précédent", TextTarget::ActionCaption},
    {"menus", "actsearchPhint", u"Rechercher le précédent", TextTarget::ActionHint},
    {"menus", "actsearchRcapt", u"&Remplacer...", TextTarget::ActionCaption},
    {"menus", "actsearchRhint", u"Remplacer", TextTarget::ActionHint},
    {"menus", "MenOutCaption", u"&Outils", TextTarget::MenuCaption},
    {"menus", "MenCompCapt", u"&Compiler", TextTarget::ActionCaption},
    {"menus", "MenCompHint", u"Compiler le document en cours", TextTarget::ButtonHint},
    {"menus", "MenCompRCapt", u"Compiler et &lancer...", TextTarget::ActionCaption},
    {"menus", "MenCompRHint", u"Compiler et lancer...", TextTarget::ButtonHint},
    {"menus", "MenDebugCapt", u"&Déboguer", TextTarget::MenuCaption},
    {"menus", "MenStepIntoCapt", u"Pas à pas dé&taillé", TextTarget::MenuCaption},
    {"menus", "MenStepOverCapt", u"&Pas à pas", TextTarget::MenuCaption},
    {"menus", "MenStepOutCapt", u"&Sortir de la routine", TextTarget::MenuCaption},
    {"menus", "MenRunCursorCapt", u"Jusqu'a&u curseur", TextTarget::MenuCaption},
    {"menus", "MenBreakCapt", u"Point d'&arrêt", TextTarget::MenuCaption},
    {"menus", "MenStopCapt", u"A&rrêter", TextTarget::MenuCaption},
    {"menus", "menOptCapt", u"O&ptions", TextTarget::MenuCaption},
    {"menus", "menoptCCapt", u"Options de &compilation", TextTarget::MenuCaption},
    {"menus", "menPrefCapt", u"&Préférences...", TextTarget::MenuCaption},
    {"menus", "menLngCapt", u"&Langues", TextTarget::MenuCaption},
    {"menus", "menInsCapt", u"&Insérer", TextTarget::MenuCaption},
    {"menus", "menlicGPL", u"&license GPL", TextTarget::MenuCaption},
    {"menus", "MenAideCapt", u"&Aide", TextTarget::MenuCaption},
    {"menus", "MenAPropCapt", u"A &propos", TextTarget::MenuCaption},
    {"menus", "MenAWinCapt", u"Aide API &Win32", TextTarget::MenuCaption},
    {"menus", "boutnouvcapt", u"Nouveau document vierge", TextTarget::ButtonHint},
    {"menus", "boutTabupHint", u"Voir les résultats", TextTarget::ButtonHint},
    {"menus", "boutTabdownHint", u"Cacher les résultats", TextTarget::ButtonHint},
    {"menus", "TabcompCapt", u"Compilateur", TextTarget::TabCaption},
    {"menus", "TabResCapt", u"Ressource", TextTarget::TabCaption},
    {"menus", "TabComCapt", u"Commande", TextTarget::TabCaption},
    {"menus", "TabDebugCapt", u"Débogage", TextTarget::TabCaption},
    {"menus", "MenCommCapt", u"Co&mmenter / décommenter", TextTarget::MenuCaption},
    {"menus", "MenComplCapt", u"Complé&ter le mot", TextTarget::MenuCaption},
    {"menus", "MenLigneCapt", u"&Aller à la ligne...", TextTarget::MenuCaption},
    {"menus", "MenBlocCapt", u"&Bloc correspondant", TextTarget::MenuCaption},
    {"menus", "MenMsgSuivCapt", u"Message sui&vant", TextTarget::MenuCaption},
    {"menus", "MenMsgPrecCapt", u"Message précéde&nt", TextTarget::MenuCaption},
    // [Dialog]
    {"Dialog", "AskRepText", u"Remplacer cette occurence de \"%s\"?", TextTarget::TextTable},
    {"Dialog", "diagRechctitle", u"Confirmer le remplacement", TextTarget::TextTable},
    {"Dialog", "Ok", u"&OK", TextTarget::TextTable},
    {"Dialog", "Non", u"&Non", TextTarget::TextTable},
    {"Dialog", "Annuler", u"A&nnuler", TextTarget::TextTable},
    {"Dialog", "Ouiptous", u"Oui pour &tous", TextTarget::TextTable},
    {"Dialog", "rechertit", u"Chercher", TextTarget::TextTable},
    {"Dialog", "remptit", u"Remplacer", TextTarget::TextTable},
    {"Dialog", "Rech", u"&Rechercher", TextTarget::TextTable},
    {"Dialog", "Chercher", u"&Chercher", TextTarget::TextTable},
    {"Dialog", "RempPar", u"&Remplacer par", TextTarget::TextTable},
    {"Dialog", "Options", u"Options", TextTarget::TextTable},
    {"Dialog", "DifMm", u"&Différencier MAJ/min", TextTarget::TextTable},
    {"Dialog", "MotsEnt", u"Mots &entiers", TextTarget::TextTable},
    {"Dialog", "ExpReg", u"E&xpressions régulières", TextTarget::TextTable},
    {"Dialog", "TextSel", u"&Texte sélectionné", TextTarget::TextTable},
    {"Dialog", "DepCurs", u"Depuis le &curseur", TextTarget::TextTable},
    {"Dialog", "Direct", u"Direction", TextTarget::TextTable},
    {"Dialog", "Avant", u"A&vant", TextTarget::TextTable},
    {"Dialog", "Arriere", u"A&rrière", TextTarget::TextTable},
    {"Dialog", "DyouWant2Open", u"Voulez vous ouvrir", TextTarget::TextTable},
    {"Dialog", "open", u"Ouvrir", TextTarget::TextTable},
    {"Dialog", "filedontexist", u"Impossible d'ouvrir ce fichier", TextTarget::TextTable},
    {"Dialog", "saveastit", u"Enregistrer sous", TextTarget::TextTable},
    {"Dialog", "rempl_fich", u"Le fichier \"%s\" existe déjà. Voulez-vous le remplacer ?", TextTarget::TextTable},
    {"Dialog", "rempl_doc_ouvert",
     u"Le fichier \"%s\" est celui du document ouvert dans l'Edit %s : l'exportation remplacerait son texte sur le "
     u"disque. Le remplacer quand même ? Le document sera alors marqué modifié, pour être enregistré de nouveau.",
     TextTarget::TextTable},
    {"Dialog", "impr_cours", u"Impression en cours...", TextTarget::TextTable},
    {"Dialog", "recharger", u"&Recharger", TextTarget::TextTable},
    {"Dialog", "reenregistrer", u"Enregi&strer", TextTarget::TextTable},
    {"Dialog", "ignorer", u"I&gnorer", TextTarget::TextTable},
    {"Dialog", "recup_titre", u"Récupération des documents", TextTarget::TextTable},
    {"Dialog", "recup_texte",
     u"Ces documents n'étaient pas enregistrés quand une session précédente s'est arrêtée sans quitter :",
     TextTarget::TextTable},
    {"Dialog", "recup_fichier", u"Fichier", TextTarget::TextTable},
    {"Dialog", "recup_heure", u"Heure", TextTarget::TextTable},
    {"Dialog", "recup_taille", u"Taille", TextTarget::TextTable},
    {"Dialog", "sans_titre", u"sans titre", TextTarget::TextTable},
    {"Dialog", "endommage", u"endommagé", TextTarget::TextTable},
    {"Dialog", "recuperer", u"&Récupérer", TextTarget::TextTable},
    {"Dialog", "supprimer", u"&Supprimer", TextTarget::TextTable},
    {"Dialog", "plus_tard", u"&Plus tard", TextTarget::TextTable},
    {"Dialog", "allerligne_tit", u"Aller à la ligne", TextTarget::TextTable},
    {"Dialog", "allerligne_lab", u"&Numéro de ligne (1 à %s) :", TextTarget::TextTable},
    {"Dialog", "allerligne_err", u"Le numéro de ligne doit être un nombre entier de 1 à %s.", TextTarget::TextTable},
    // [status]
    {"status", "modif", u"modifié", TextTarget::TextTable},
    {"status", "msg_dernier", u"Pas d'autre message après celui-ci", TextTarget::TextTable},
    {"status", "msg_premier", u"Pas d'autre message avant celui-ci", TextTarget::TextTable},
    {"status", "msg_aucun", u"Aucun message ne désigne une ligne de ce document", TextTarget::TextTable},
    // [optiondialog]
    {"optiondialog", "optdialtitle", u"Options de compilation", TextTarget::TextTable},
    {"optiondialog", "retparam", u"Rétablir les paramètres par défaut", TextTarget::TextTable},
    {"optiondialog", "chemrep", u"Chemins/répertoires", TextTarget::TextTable},
    {"optiondialog", "chemrech", u"Chemins de recherche", TextTarget::TextTable},
    {"optiondialog", "labhint", u"Aide : Inserez les chemins en les séparant par des points virgules (;)",
     TextTarget::TextTable},
    {"optiondialog", "lobj", u"objets :", TextTarget::TextTable},
    {"optiondialog", "llibs", u"Libs :", TextTarget::TextTable},
    {"optiondialog", "lincs", u"Inc :", TextTarget::TextTable},
    {"optiondialog", "lunit", u"Unités :", TextTarget::TextTable},
    {"optiondialog", "chembin", u"Chemin du dossier bin", TextTarget::TextTable},
    {"optiondialog", "lbin", u"bin :", TextTarget::TextTable},
    {"optiondialog", "optcomp", u"Options du compilateur", TextTarget::TextTable},
    {"optiondialog", "lsynt", u"Options de syntaxe", TextTarget::TextTable},
    {"optiondialog", "c1", u"Compatibilité Delphi  -Sd  :  essayer d'etre compatible avec Delphi",
     TextTarget::TextTable},
    {"optiondialog", "c2", u"Support de la syntaxe C -Sc  : support de *=, +=,/= et -= ...", TextTarget::TextTable},
    {"optiondialog", "c3", u"Stop à la première erreur -Se  : stopper fpc.exe dès la 1ère erreur",
     TextTarget::TextTable},
    {"optiondialog", "c4", u"Autoriser les sauts -Sg  :  autoriser label et goto....", TextTarget::TextTable},
    {"optiondialog", "c5", u"Compatibilité TP 7.0  -So : essayer d'etre compatible avec Turbo Pascal",
     TextTarget::TextTable},
    {"optiondialog", "c6", u"Autoriser static  -St  : autoriser le mot clef static", TextTarget::TextTable},
    {"optiondialog", "c7", u"Ansistring  -Sh  : string designe des ansistring au lieu de shortstrings",
     TextTarget::TextTable},
    {"optiondialog", "gb4lib", u"Executable", TextTarget::TextTable},
    {"optiondialog", "c8", u"Liaison statique  -XS  essayer de lier statiquement", TextTarget::TextTable},
    {"optiondialog", "c9", u"Liaison dynamique  -XD essayer de lier dynamiquement", TextTarget::TextTable},
    {"optiondialog", "c10", u"liaison smart -XX essayer le smart linking", TextTarget::TextTable},
    {"optiondialog", "c10b", u"Défaut", TextTarget::TextTable},
    {"optiondialog", "c22", u"Enlever les symboles de l'executable -Xs", TextTarget::TextTable},
    {"optiondialog", "Tcde", u"Génération de code", TextTarget::TextTable},
    {"optiondialog", "gb5lib", u"Vérifications", TextTarget::TextTable},
    {"optiondialog", "c11", u"Range checking  -Cr", TextTarget::TextTable},
    {"optiondialog", "c12", u"Stack checking  -Ct", TextTarget::TextTable},
    {"optiondialog", "c13", u"I/O checking  -Ci", TextTarget::TextTable},
    {"optiondialog", "c14", u"Integer overflow checking  -Co", TextTarget::TextTable},
    {"optiondialog", "gb6lib", u"Optimisations", TextTarget::TextTable},
    {"optiondialog", "r3", u"Optimisation 1  -O1", TextTarget::TextTable},
    {"optiondialog", "r4", u"Optimisation 2  -O2", TextTarget::TextTable},
    {"optiondialog", "gb7lib", u"Code", TextTarget::TextTable},
    {"optiondialog", "r1", u"Privilégier la rapidité  -OG", TextTarget::TextTable},
    {"optiondialog", "r2", u"Privilégier la taille  -Og", TextTarget::TextTable},
    {"optiondialog", "tverblib", u"Options avancées", TextTarget::TextTable},
    {"optiondialog", "gb8lib", u"Messages du compilateur", TextTarget::TextTable},
    {"optiondialog", "c15", u"Messages d'erreur  -vw", TextTarget::TextTable},
    {"optiondialog", "c16", u"Notes  -vn", TextTarget::TextTable},
    {"optiondialog", "c17", u"Conseils  -vh", TextTarget::TextTable},
    {"optiondialog", "c18", u"Infos générales  -vi", TextTarget::TextTable},
    {"optiondialog", "c19", u"Infos executable -vx", TextTarget::TextTable},
    {"optiondialog", "c20", u"Ne pas utiliser fpc.cfg  -n", TextTarget::TextTable},
    // [debug]
    {"debug", "col_nom", u"Nom", TextTarget::TextTable},
    {"debug", "col_valeur", u"Valeur", TextTarget::TextTable},
    {"debug", "col_type", u"Type", TextTarget::TextTable},
    {"debug", "col_expression", u"Expression", TextTarget::TextTable},
    {"debug", "col_routine", u"Routine", TextTarget::TextTable},
    {"debug", "col_fichier", u"Fichier", TextTarget::TextTable},
    {"debug", "col_ligne", u"Ligne", TextTarget::TextTable},
    {"debug", "ajout_surv", u"Expression à surveiller, puis Entrée", TextTarget::TextTable},
    {"debug", "retirer_surv", u"&Retirer", TextTarget::TextTable},
    {"debug", "demarrage", u"Démarrage du débogueur...", TextTarget::TextTable},
    {"debug", "en_cours", u"Programme en cours d'exécution", TextTarget::TextTable},
    {"debug", "arret_point", u"Point d'arrêt", TextTarget::TextTable},
    {"debug", "arret_pas", u"Pas à pas", TextTarget::TextTable},
    {"debug", "arret_sortie", u"Sortie de la routine", TextTarget::TextTable},
    {"debug", "resultat", u"résultat", TextTarget::TextTable},
    {"debug", "arret_curseur", u"Curseur atteint", TextTarget::TextTable},
    {"debug", "arret_signal", u"Signal", TextTarget::TextTable},
    {"debug", "arret_erreur", u"Erreur d'exécution", TextTarget::TextTable},
    {"debug", "arret_autre", u"Programme arrêté", TextTarget::TextTable},
    {"debug", "ligne", u"ligne", TextTarget::TextTable},
    {"debug", "fin_code", u"Programme terminé, code de sortie", TextTarget::TextTable},
    {"debug", "fin_signal", u"Programme terminé par le signal", TextTarget::TextTable},
    {"debug", "prog_arrete", u"Programme arrêté", TextTarget::TextTable},
    {"debug", "term_ferme", u"Terminal fermé : programme arrêté", TextTarget::TextTable},
    {"debug", "bp_imp", u"Point d'arrêt impossible à la ligne", TextTarget::TextTable},
    {"debug", "cmd_imp", u"Commande impossible", TextTarget::TextTable},
    {"debug", "pas_place", u"Aucun emplacement libre pour ouvrir", TextTarget::TextTable},
    {"debug", "quitter", u"Un programme est en cours de débogage. L'arrêter et quitter ?", TextTarget::TextTable},
    {"debug", "gdb_absent", u"Impossible de lancer le débogueur gdb : installez le paquet gdb.", TextTarget::TextTable},
    {"debug", "gdb_mort", u"Le débogueur gdb s'est arrêté de façon inattendue.", TextTarget::TextTable},
    {"debug", "gdb_illisible", u"Le débogueur gdb a donné une réponse illisible.", TextTarget::TextTable},
    {"debug", "gdb_muet", u"Le débogueur gdb ne répond pas.", TextTarget::TextTable},
    {"debug", "prog_imp", u"Le débogueur gdb ne peut pas charger le programme.", TextTarget::TextTable},
    {"debug", "term_absent", u"Impossible d'ouvrir le terminal du programme : installez le paquet xterm.",
     TextTarget::TextTable},
    // [prefdialog]: the title, then one caption per preference, keyed as the
    // preference is in the settings file.
    {"prefdialog", "titre", u"Préférences", TextTarget::TextTable},
    {"prefdialog", "WarnOnDiskChange", u"Avertir quand un fichier change sur le disque", TextTarget::TextTable},
    {"prefdialog", "BackupUnsaved", u"Copie de secours des documents non enregistrés", TextTarget::TextTable},
    {"prefdialog", "MessageMarks", u"Marques des messages dans la marge", TextTarget::TextTable},
    {"prefdialog", "MatchBlock", u"Surligner le bloc correspondant", TextTarget::TextTable},
    {"prefdialog", "Folding", u"Pliage du code", TextTarget::TextTable},
    {"prefdialog", "AutoCompletion", u"Complétion automatique", TextTarget::TextTable},
    {"prefdialog", "ReopenSession", u"Rouvrir les documents de la dernière session", TextTarget::TextTable},
    {"prefdialog", "SaveBeforeCompile", u"Enregistrer le document avant de compiler", TextTarget::TextTable},
};

// Every row is counted, whatever its target, and "EdUndoHint" is counted twice. The result is
// therefore the number of reads from the language file, not the number of distinct keys.
inline constexpr std::size_t LanguageReadCount = std::size(LanguageDefaults);

// Each row counts for exactly one of the two calls, `true` for TextTable rows and `false` for all
// others. The two results always add up to LanguageReadCount.
constexpr std::size_t countLanguageTexts(bool inTextTable)
{
    std::size_t count = 0;
    // The loop runs over a constexpr array inside a constexpr function, so when it initialises the
    // constants below it is evaluated by the compiler.
    for (const LanguageText& text : LanguageDefaults)
        if ((text.target == TextTarget::TextTable) == inTextTable)
            ++count;
    return count;
}

// TextTableSize gives the length of TextTable's m_values array. MessageKey also uses it as the
// "not found" value, so valid indexes run from 0 to TextTableSize - 1.
inline constexpr std::size_t TextTableSize = countLanguageTexts(true);
// This counts every row that is not a TextTable row, and both "EdUndoHint" rows are included.
inline constexpr std::size_t MainWindowTextCount = countLanguageTexts(false);
