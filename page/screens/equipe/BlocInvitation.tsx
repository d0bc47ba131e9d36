import { useMemo } from 'react';
import { codeQrSvg, MESSAGE_QR_TROP_LONG } from '../../team/code-qr';
import type { Invitation } from '../../team/invitations';

interface Props {
  readonly invitation: Invitation;
  readonly message: string;
  onCopierLien(): void;
  onCopierMessage(): void;
  onWhatsApp(): void;
}

/** The current invitation: code, exact link, message, the three sharing buttons and the QR code of the link. */
export function BlocInvitation({ invitation, message, onCopierLien, onCopierMessage, onWhatsApp }: Props) {
  const image = useMemo(() => codeQrSvg(invitation.lien_local, 200), [invitation.lien_local]);
  return (
    <section className="dorven-card dorven-equipe-carte dorven-invitation" data-testid="bloc-invitation">
      <div className="dorven-invitation-texte">
        <p>
          Code d'invitation 15 minutes :{' '}
          <strong data-testid="code-invitation-genere">{invitation.code}</strong>
        </p>
        <p className="dorven-invitation-lien">
          Lien exact : <span data-testid="lien-invitation-genere">{invitation.lien_local}</span>
        </p>
        <pre className="dorven-invitation-message">{message}</pre>
        <div className="dorven-equipe-ligne">
          <button type="button" className="dorven-btn" onClick={onCopierLien}>
            Copier le lien
          </button>
          <button type="button" className="dorven-btn" onClick={onCopierMessage}>
            Copier l'invitation
          </button>
          <button type="button" className="dorven-btn primaire" onClick={onWhatsApp}>
            Envoyer sur WhatsApp
          </button>
        </div>
      </div>
      <figure className="dorven-invitation-qr">
        {image ? (
          <img
            src={image}
            width={176}
            height={176}
            alt={`QR Code invitation ${invitation.code}`}
            data-testid="qr-invitation-wifi"
          />
        ) : (
          <p className="dorven-erreur">{MESSAGE_QR_TROP_LONG}</p>
        )}
        <figcaption>Scanner pour rejoindre</figcaption>
      </figure>
    </section>
  );
}
