// The maker's identity as the titles, the help and the about screen show it. The images are assets of the
// page, drawn for the product, served beside the icons.
export const MOT_EDITEUR = 'DORVEN';
export const SLOGAN_EDITEUR = 'Des outils clairs pour réussir, même sans connexion';
export const NUMERO_ASSISTANCE = '+242 06 512 48 30';
export const SITE_EDITEUR = 'https://www.dorven-editions.cg';
export const FONCTION_MANAGER = 'Le Manager';
export const SIGNATAIRE_EDITEUR = 'Armel-Loïc NDINGA';
export const VILLE_DELIVRANCE = 'Brazzaville';

export const IMAGE_LOGO_EDITEUR = './medias/logos/logo-dorven-editeur.svg';
export const IMAGE_SIGNATURE_MANAGER = './medias/logos/signature-manager-dorven.svg';
export const IMAGE_CACHET_EDITEUR = './medias/logos/cachet-dorven.svg';
