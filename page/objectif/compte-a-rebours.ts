// The next official exam or step: the first one dated today or later, and the dashboard line announcing it.
import { cleJour, joursEntre, jourLocal, lireJour } from './dates-jour';
import { REGISTRE_EPREUVES, enregistrementsComptes, texteChamp, type TablesObjectif } from './registres';

export interface ProchaineEpreuve {
  readonly id: string;
  /** 0 on the day itself. */
  readonly jours: number;
  readonly intitule: string;
  readonly date: string;
  readonly centre: string;
}

export function prochaineEpreuve(tables: TablesObjectif, maintenant: Date): ProchaineEpreuve | undefined {
  const aujourdhui = jourLocal(maintenant);
  const cleAujourdhui = cleJour(aujourdhui);
  let retenue: { cle: string; epreuve: ProchaineEpreuve } | undefined;
  for (const e of enregistrementsComptes(tables, REGISTRE_EPREUVES)) {
    const date = texteChamp(e, 'date_epreuve');
    const jour = lireJour(date);
    if (!jour) continue;
    const cle = cleJour(jour);
    if (cle < cleAujourdhui) continue;
    const intitule =
      texteChamp(e, 'intitule_obligation') ||
      texteChamp(e, 'nature_obligation') ||
      texteChamp(e, 'code_convocation');
    // Same day: the order of the references decides, so the line does not change from one load to the next.
    const ordre = `${cle}|${texteChamp(e, 'code_convocation')}|${texteChamp(e, 'id')}`;
    if (retenue && retenue.cle <= ordre) continue;
    retenue = {
      cle: ordre,
      epreuve: {
        id: texteChamp(e, 'id'),
        jours: joursEntre(aujourdhui, jour),
        intitule,
        date,
        centre: texteChamp(e, 'centre_examen'),
      },
    };
  }
  return retenue?.epreuve;
}

/** "J-37 · {intitulé} · 20/01/2027 · {centre}", "Aujourd'hui · …" on the day; an empty centre is left out. */
export function texteCompteARebours(epreuve: ProchaineEpreuve): string {
  const parties = [
    epreuve.jours === 0 ? "Aujourd'hui" : `J-${epreuve.jours}`,
    epreuve.intitule,
    epreuve.date,
  ];
  if (epreuve.centre !== '') parties.push(epreuve.centre);
  return parties.join(' · ');
}
