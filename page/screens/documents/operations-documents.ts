// What the document actions need beyond the buttons: the builders, the renderings, printing and the PDF
// export. Fetched as a chunk of its own on the first document action, so the start-up script stays as small
// as it was before documents existed.
export { construireDocument, demandeDocument } from '../../documents/construire-document';
export { exporterDemandePdf, exporterFicheVierge } from '../../documents/export-pdf';
export { imprimerDocument } from '../../documents/impression';
export { genererPdfDemande } from '../../documents/generation-pdf';
export { partagerPdf } from '../../documents/partage';
