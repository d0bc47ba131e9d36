/** Shown above the header on every screen while training mode is on. */
export function BanniereFormation({ onQuitter }: { onQuitter(): void }) {
  return (
    <div className="dorven-banner-formation" role="status">
      <span>Mode formation — Données fictives isolées</span>
      <button type="button" onClick={onQuitter}>
        Revenir au mode opérationnel
      </button>
    </div>
  );
}
