// Records the browser and desktop tests write straight into the page database, as another window would.

/** A programme record numbered `i`, with its envelope, as the page stores one; `champs` replaces any field. */
export function matiereProgramme(i: number, champs: Record<string, unknown> = {}): Record<string, unknown> {
  const horodatage = new Date(Date.UTC(2026, 0, 1) + i * 60000).toISOString();
  return {
    id: `bloc-${i}`,
    op_uuid: `op-bloc-${i}`,
    version_enregistrement: 1,
    cree_le: horodatage,
    modifie_le: horodatage,
    est_exemple: false,
    est_formation: false,
    code_matiere: `MAT-2026-${String(i).padStart(5, '0')}`,
    matiere_serie: 'Mathématiques',
    serie_bac: 'Terminale D (Sciences Nat.)',
    coefficient: 1 + (i % 7),
    chapitre_cle: `Chapitre ${i % 97} et exercices types`,
    date_cible: `${String((i % 28) + 1).padStart(2, '0')}/05/2027`,
    nb_chapitres: 6,
    montant_attendu: 1000,
    montant_verse: 500,
    reste_a_payer: 500,
    statut: 'En révision',
    observations: '',
    ...champs,
  };
}
