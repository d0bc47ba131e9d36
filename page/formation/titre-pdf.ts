// The title PDF as a pdfmake definition: plain data built without the library, so its texts can be read in
// tests. The A4 portrait usable width is 523 points with these margins.
import type { DefinitionPdf, NoeudPdf } from '../documents/definition-pdf';
import {
  FONCTION_MANAGER,
  MOT_EDITEUR,
  NUMERO_ASSISTANCE,
  SIGNATAIRE_EDITEUR,
  SLOGAN_EDITEUR,
  VILLE_DELIVRANCE,
} from './identite-editeur';
import { intituleTitre, lignesTableauTitre, phrasePdfTitre, type DemandeTitre } from './titre';

const LARGEUR_UTILE = 523;
const MARINE = '#1D3F91';
const OR = '#E8A808';
const ENCRE = '#111318';
const GRIS_TRAIT = '#94A3B8';

/** The maker's images as data URLs (PNG or JPEG); a missing one is left out of the page. */
export interface ImagesTitre {
  readonly logo?: string;
  readonly signature?: string;
  readonly cachet?: string;
}

/** French quotation marks stay on the line of the words they enclose. */
export function guillemetsInsecables(texte: string): string {
  return texte.replaceAll('« ', '«\u00a0').replaceAll(' »', '\u00a0»');
}

function vide(): NoeudPdf {
  return { width: '*', text: '' };
}

function entete(d: DemandeTitre, images: ImagesTitre): NoeudPdf {
  return {
    columns: [
      {
        width: '*',
        stack: [
          { text: MOT_EDITEUR, bold: true, fontSize: 16, color: MARINE },
          { text: SLOGAN_EDITEUR, italics: true, fontSize: 8.5, color: '#475569' },
          {
            text: `WhatsApp officiel : ${NUMERO_ASSISTANCE}`,
            fontSize: 8.5,
            color: '#334155',
            margin: [0, 3, 0, 0],
          },
        ],
      },
      images.logo
        ? { width: 130, image: images.logo, fit: [120, 60], alignment: 'center' }
        : { width: 130, text: '' },
      {
        width: '*',
        alignment: 'right',
        stack: [
          { text: `Réf. : ${d.reference}`, bold: true, fontSize: 9 },
          { text: `Réussite : ${d.dateReussite}`, fontSize: 8.5, color: '#334155' },
          { text: `Délivré le : ${d.dateDelivrance}`, fontSize: 8.5, color: '#334155' },
        ],
      },
    ],
    margin: [0, 0, 0, 14],
  };
}

function tableau(d: DemandeTitre): NoeudPdf {
  const trait = () => 0.75;
  const couleur = () => GRIS_TRAIT;
  return {
    table: {
      widths: ['*', '*'],
      body: lignesTableauTitre(d).map(([gauche, droite]) => [
        { text: gauche, bold: true, fillColor: '#F8FAFC' },
        { text: droite },
      ]),
    },
    layout: {
      hLineWidth: trait,
      vLineWidth: trait,
      hLineColor: couleur,
      vLineColor: couleur,
      paddingLeft: () => 8,
      paddingRight: () => 8,
      paddingTop: () => 6,
      paddingBottom: () => 6,
    },
    margin: [24, 0, 24, 28],
  };
}

function signature(d: DemandeTitre, images: ImagesTitre): NoeudPdf {
  const visuels: NoeudPdf[] = [];
  if (images.signature) visuels.push({ width: 118, image: images.signature, fit: [118, 76] });
  if (images.cachet) visuels.push({ width: 94, image: images.cachet, fit: [94, 94] });
  return {
    unbreakable: true,
    columns: [
      vide(),
      {
        width: 270,
        alignment: 'center',
        stack: [
          {
            text: `Fait à ${VILLE_DELIVRANCE}, le ${d.dateDelivrance}`,
            fontSize: 9,
            color: '#475569',
            margin: [0, 0, 0, 4],
          },
          { text: `POUR ${MOT_EDITEUR}`, bold: true, fontSize: 8.5, color: MARINE },
          { text: FONCTION_MANAGER, bold: true, fontSize: 12, color: ENCRE, margin: [0, 2, 0, 8] },
          ...(visuels.length > 0
            ? [{ columns: [vide(), ...visuels, vide()], columnGap: 10, margin: [0, 0, 0, 8] }]
            : []),
          {
            canvas: [{ type: 'line', x1: 20, y1: 0, x2: 250, y2: 0, lineWidth: 1.2, lineColor: OR }],
            margin: [0, 0, 0, 6],
          },
          { text: SIGNATAIRE_EDITEUR, bold: true, fontSize: 11.5, color: MARINE },
        ],
      },
    ],
  };
}

export function definitionTitrePdf(d: DemandeTitre, images: ImagesTitre, police: string): DefinitionPdf {
  const titre = intituleTitre(d.typeTitre);
  return {
    pageSize: 'A4',
    pageOrientation: 'portrait',
    pageMargins: [36, 32, 36, 40],
    defaultStyle: { font: police, fontSize: 10, color: ENCRE },
    styles: {},
    info: { title: `${titre} — ${d.apprenant}` },
    content: [
      {
        canvas: [
          { type: 'rect', x: 0, y: 0, w: 390, h: 8, color: MARINE },
          { type: 'rect', x: 390, y: 0, w: LARGEUR_UTILE - 390, h: 8, color: OR },
        ],
        margin: [0, 0, 0, 16],
      },
      entete(d, images),
      {
        canvas: [
          { type: 'line', x1: 0, y1: 0, x2: LARGEUR_UTILE, y2: 0, lineWidth: 1.8, lineColor: MARINE },
          { type: 'line', x1: 0, y1: 3, x2: LARGEUR_UTILE, y2: 3, lineWidth: 0.9, lineColor: OR },
        ],
        margin: [0, 0, 0, 26],
      },
      { text: titre, alignment: 'center', bold: true, fontSize: 17, color: MARINE, margin: [0, 0, 0, 14] },
      { text: 'Décerné à', alignment: 'center', fontSize: 11, color: '#5A6070', margin: [0, 0, 0, 6] },
      {
        text: d.apprenant,
        alignment: 'center',
        bold: true,
        fontSize: 20,
        color: ENCRE,
        margin: [0, 0, 0, 18],
      },
      {
        text: guillemetsInsecables(phrasePdfTitre(d)),
        alignment: 'center',
        fontSize: 11.5,
        lineHeight: 1.5,
        margin: [24, 0, 24, 24],
      },
      tableau(d),
      signature(d, images),
    ],
    footer: (page, total) => ({
      margin: [36, 8, 36, 14],
      fontSize: 7.5,
      color: '#5A6070',
      columns: [
        { width: '*', text: `${MOT_EDITEUR} — ${SLOGAN_EDITEUR} · ${NUMERO_ASSISTANCE}` },
        { width: 'auto', text: `Réf. ${d.reference} · Page ${page} / ${total}`, alignment: 'right' },
      ],
    }),
  };
}
