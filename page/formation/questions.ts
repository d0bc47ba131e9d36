// The five questions of a module's evaluation, built from its definition so that each module tests its own
// object, form and document.
import type { DefinitionModule } from '../definition';

export interface QuestionEvaluation {
  readonly id: string;
  readonly enonce: string;
  readonly options: readonly [string, string, string];
  /** Position of the right option among the three. */
  readonly bonne: 0 | 1 | 2;
}

/** The first required field's label, else the first field's, else a generic one. */
export function champCaracteristique(module: DefinitionModule): string {
  const champ = module.champs.find((c) => c.obligatoire) ?? module.champs[0];
  return champ?.libelle ?? 'Référence';
}

export function documentPrincipal(module: DefinitionModule): string {
  return module.documents[0]?.nom ?? `Document ${module.nom} A4`;
}

export function questionsModule(module: DefinitionModule): readonly QuestionEvaluation[] {
  return [
    {
      id: 'q1',
      enonce: `Quel objet métier principal gère le module « ${module.nom} » ?`,
      options: [module.objetCentral, 'Un compte cloud distant', "Un réglage d'imprimante système"],
      bonne: 0,
    },
    {
      id: 'q2',
      enonce: `Lequel de ces champs appartient au formulaire du module « ${module.nom} » ?`,
      options: ['Clé API distante', champCaracteristique(module), 'Mot de passe serveur'],
      bonne: 1,
    },
    {
      id: 'q3',
      enonce: "Quel document officiel ce module permet-il d'éditer ?",
      options: ['Aucun document', documentPrincipal(module), 'Une page web externe'],
      bonne: 1,
    },
    {
      id: 'q4',
      enonce: 'Où sont enregistrées vos données saisies en mode formation ?',
      options: [
        "Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles",
        "Elles remplacent définitivement les données réelles de l'entreprise",
        'Sur un serveur externe sur Internet',
      ],
      bonne: 0,
    },
    {
      id: 'q5',
      enonce: "Comment utiliser l'application sur le terrain en cas de coupure ou de saisie papier ?",
      options: [
        'Attendre une connexion Internet obligatoire',
        "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application",
        'Supprimer la base locale avant chaque saisie',
      ],
      bonne: 1,
    },
  ];
}
