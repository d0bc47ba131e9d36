// The PDF rendering of a description, as a pdfmake document definition: plain data (and the few layout
// functions the library asks for), built without the library itself so that it can be tested and reused.
import type { AlignementEffectif, Densite } from '../engine/alignement-table';
import {
  capacitesColonnes,
  celluleCoupee,
  largeursPourcent,
  REMPLISSAGE_PDF,
  remplissageHorizontalPdf,
  taillePoliceTableau,
} from './colonnes-tableau';
import {
  alignementCorps,
  alignementEntete,
  COULEURS,
  densiteDe,
  fonctionSignataire,
  ligneSignataire,
  lignesMentions,
  orientationDe,
  PARAMETRES_PAGE,
  PART_MARINE,
  SIGNATURE_IMPORTEE,
  SIGNATURE_MANUSCRITE,
  titreMajuscules,
  villeSignature,
  visuelsDessines,
  type DescriptionDocument,
} from './modele';

/** A node of a pdfmake definition; the library's own types are not a dependency of this file. */
export type NoeudPdf = Record<string, unknown>;

export interface DefinitionPdf {
  readonly pageSize: 'A4';
  readonly pageOrientation: 'portrait' | 'landscape';
  readonly pageMargins: readonly [number, number, number, number];
  readonly defaultStyle: { font: string; fontSize: number; color: string };
  readonly styles: Record<string, NoeudPdf>;
  readonly content: NoeudPdf[];
  readonly footer: (page: number, total: number) => NoeudPdf;
  readonly info: { title: string };
}

export const POLICE_DEFAUT = 'Roboto';

const UNITE_VERTICALE: Readonly<Record<Densite, number>> = { compact: 1.5, normal: 2.5, confort: 4 };

/** Vertical placement inside a cell from its alignment: margins above or below the text. */
export function margeVerticale(alignement: AlignementEffectif | undefined): [number, number, number, number] {
  if (!alignement) return [0, 0, 0, 0];
  const u = UNITE_VERTICALE[alignement.pad];
  if (alignement.v === 'top') return [0, 0, 0, 2 * u];
  if (alignement.v === 'bottom') return [0, 2 * u, 0, 0];
  return alignement.pad === 'confort' ? [0, u, 0, u] : [0, 0, 0, 0];
}

export { taillePoliceTableau };

/**
 * The text of a cell: its break opportunities, and `noWrap` for a value that reads as one unit. The columns
 * have fixed shares, so a long word can no longer widen its column and push the others off the page.
 */
function texteCellule(texte: string, capacite: number): NoeudPdf {
  const { texte: coupe, insecable } = celluleCoupee(texte, capacite);
  return insecable ? { text: coupe, noWrap: true } : { text: coupe };
}

function bandeau(largeur: number): NoeudPdf {
  const marine = Math.round(PART_MARINE * largeur);
  return {
    canvas: [
      { type: 'rect', x: 0, y: 0, w: marine, h: 5, color: COULEURS.marine },
      { type: 'rect', x: marine, y: 0, w: largeur - marine, h: 5, color: COULEURS.or },
    ],
    margin: [0, 0, 0, 10],
  };
}

function entete(description: DescriptionDocument): NoeudPdf {
  const { structure } = description;
  const { logo } = visuelsDessines(structure);
  return {
    columns: [
      {
        width: '*',
        stack: [structure.nomOrganisme, ...structure.niveaux],
        fontSize: 9.5,
        bold: true,
        color: COULEURS.marine,
        alignment: 'left',
      },
      logo
        ? { width: 108, image: logo, fit: [96, 54], alignment: 'center' }
        : { width: 108, text: '', alignment: 'center' },
      {
        width: '*',
        text: lignesMentions(description).join('\n'),
        fontSize: 8.5,
        color: COULEURS.meta,
        alignment: 'right',
      },
    ],
    columnGap: 10,
    margin: [0, 0, 0, 10],
  };
}

function filet(largeur: number): NoeudPdf {
  return {
    canvas: [
      { type: 'line', x1: 0, y1: 0, x2: largeur, y2: 0, lineWidth: 1.5, lineColor: COULEURS.marine },
      { type: 'line', x1: 0, y1: 3, x2: largeur, y2: 3, lineWidth: 0.8, lineColor: COULEURS.or },
    ],
    margin: [0, 0, 0, 14],
  };
}

function tableau(description: DescriptionDocument): NoeudPdf {
  const n = description.entetes.length;
  const taille = taillePoliceTableau(description);
  const largeurs = largeursPourcent(description);
  const capacites = capacitesColonnes(description);
  const remplissage = REMPLISSAGE_PDF[densiteDe(description)];
  const horizontal = remplissageHorizontalPdf(description);

  const ligneEntete = description.entetes.map((texte, i) => ({
    ...texteCellule(texte, capacites[i] ?? 1),
    bold: true,
    color: '#FFFFFF',
    fillColor: COULEURS.marine,
    fontSize: taille,
    alignment: alignementEntete(description, i),
    margin: margeVerticale(description.alignementsEntetes?.[i]),
  }));
  const corps = description.lignes.map((ligne, r) =>
    ligne.map((texte, c) => ({
      ...texteCellule(texte, capacites[c] ?? 1),
      fontSize: taille,
      alignment: alignementCorps(description, r, c),
      margin: margeVerticale(description.alignementsCellules?.[r]?.[c]),
      ...(r % 2 === 1 ? { fillColor: COULEURS.ombre } : {}),
    })),
  );
  const totaux =
    description.ligneTotaux && description.ligneTotaux.length > 0
      ? [
          description.ligneTotaux.map((texte, c) => ({
            ...texteCellule(texte, capacites[c] ?? 1),
            bold: true,
            fontSize: taille,
            fillColor: COULEURS.totaux,
            alignment: description.alignements[c] ?? 'left',
          })),
        ]
      : [];
  const nbLignes = 1 + corps.length + totaux.length;
  const bordure = (i: number, total: number) => i === 0 || i === total;
  return {
    table: {
      headerRows: 1,
      dontBreakRows: true,
      widths: largeurs,
      body: [ligneEntete, ...corps, ...totaux],
    },
    layout: {
      hLineWidth: (i: number) => (bordure(i, nbLignes) || i === 1 ? 0.9 : 0.65),
      hLineColor: (i: number) => (bordure(i, nbLignes) ? COULEURS.attenueClair : COULEURS.grille),
      vLineWidth: (i: number) => (bordure(i, n) ? 0.9 : 0.65),
      vLineColor: (i: number) => (bordure(i, n) ? COULEURS.attenueClair : COULEURS.grille),
      paddingLeft: () => horizontal,
      paddingRight: () => horizontal,
      paddingTop: () => remplissage.v,
      paddingBottom: () => remplissage.v,
    },
  };
}

function signature(description: DescriptionDocument): NoeudPdf {
  const { structure } = description;
  const { signature: image, cachet } = visuelsDessines(structure);
  const pile: NoeudPdf[] = [
    {
      text: `Fait à ${villeSignature(structure)}, le ${description.dateDocument}`,
      fontSize: 8.5,
      color: COULEURS.secondaire,
      margin: [0, 0, 0, 5],
    },
    { text: fonctionSignataire(structure), bold: true, fontSize: 10, margin: [0, 0, 0, 8] },
  ];
  if (image || cachet) {
    const images: NoeudPdf[] = [];
    if (image) images.push({ image, fit: [105, 64], width: 105 });
    if (cachet) images.push({ image: cachet, fit: [72, 72], width: 72 });
    pile.push(
      {
        columns: [{ width: '*', text: '' }, ...images, { width: '*', text: '' }],
        columnGap: 8,
        margin: [0, 2, 0, 6],
      },
      {
        text: SIGNATURE_IMPORTEE,
        fontSize: 7,
        color: COULEURS.attenueClair,
        italics: true,
        margin: [0, 0, 0, 4],
      },
    );
  } else {
    pile.push({ text: SIGNATURE_MANUSCRITE, fontSize: 8, color: COULEURS.attenue, margin: [0, 18, 0, 32] });
  }
  const signataire = ligneSignataire(structure);
  if (signataire !== '') pile.push({ text: signataire, bold: true, fontSize: 10, color: COULEURS.marine });
  return {
    unbreakable: true,
    columns: [
      { width: '*', text: '' },
      { width: 240, stack: pile, alignment: 'center', margin: [0, 22, 0, 0] },
    ],
  };
}

export function definitionPdf(description: DescriptionDocument, police = POLICE_DEFAUT): DefinitionPdf {
  const orientation = orientationDe(description);
  const parametres = PARAMETRES_PAGE[orientation];
  const largeur = parametres.largeurUtilePt;
  const content: NoeudPdf[] = [
    bandeau(largeur),
    entete(description),
    filet(largeur),
    { text: titreMajuscules(description.titre), style: 'titre', alignment: 'center', margin: [0, 0, 0, 12] },
    tableau(description),
  ];
  if (description.signable) content.push(signature(description));
  return {
    pageSize: 'A4',
    pageOrientation: orientation,
    pageMargins: [parametres.margePt, parametres.margePt, parametres.margePt, 42],
    defaultStyle: { font: police, fontSize: parametres.taillePolicePt, color: COULEURS.encre },
    styles: { titre: { fontSize: 13.5, bold: true, color: COULEURS.encre } },
    content,
    footer: (page, total) => ({
      columns: [
        { text: '', fontSize: 7.5, color: COULEURS.attenue },
        {
          text: `${parametres.libellePage} · Page ${page} sur ${total}`,
          fontSize: 7.5,
          color: COULEURS.attenue,
          alignment: 'right',
        },
      ],
      margin: [28, 8, 28, 16],
    }),
    info: { title: description.titre },
  };
}
