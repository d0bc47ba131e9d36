// The part of pdfmake's browser build that the PDF engine uses.
declare module 'pdfmake/build/pdfmake.js' {
  interface DocumentPdfmake {
    getBase64(): Promise<string>;
  }
  interface Pdfmake {
    fonts: Record<string, Record<string, string>>;
    addVirtualFileSystem(vfs: Record<string, string>): void;
    createPdf(definition: object): DocumentPdfmake;
    setProgressCallback(rappel: ((part: number) => void) | undefined): void;
  }
  const pdfmake: Pdfmake;
  export default pdfmake;
}

declare module 'pdfmake/build/vfs_fonts.js' {
  const vfs: Record<string, string>;
  export default vfs;
}
